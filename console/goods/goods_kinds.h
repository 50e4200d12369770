// The four kinds of service goods by type code (0 lists all kinds): their
// full and short names and the colour of their badge.
#pragma once

#include <QColor>
#include <QString>

namespace agent {

inline constexpr int kAllGoodsKinds = 0;
inline constexpr int kGoodsTabCount = 5;

// "全部", "代办服务", "加号服务", "远程服务", "问诊服务"; "" for other codes.
QString goodsTabLabel(int type);
// "代办服务" ... "问诊服务" for codes 1-4, "" otherwise (no badge then).
QString goodsFullName(int type);
// "代办", "加号", "远程", "问诊" for codes 1-4, "" otherwise.
QString nameByType(int type);
// Red, orange, green, purple for codes 1-4.
QColor goodsBadgeColor(int type);

}  // namespace agent
