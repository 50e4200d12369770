// "服务管理": five tabs, "全部" and the four kinds, each a GoodsPage made the
// first time its tab shows (so only the first tab loads when the home page
// opens).
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QStringList>
#include <array>

#include "goods/goods_page_view_model.h"

namespace agent {

class GoodsManagerFragmentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

  public:
    explicit GoodsManagerFragmentViewModel(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("服务管理"); }
    QStringList tabLabels() const;
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);

    // The page of tab `index` (its goods type code), made on first use.
    Q_INVOKABLE agent::GoodsPageViewModel* page(int index);
    // Null while that tab was never shown.
    GoodsPageViewModel* existingPage(int index) const;

  signals:
    void currentIndexChanged();

  private:
    std::array<GoodsPageViewModel*, 5> pages_{};
    int currentIndex_ = 0;
};

}  // namespace agent
