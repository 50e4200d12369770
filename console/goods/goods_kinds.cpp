/*
 * Maps a goods type code to its label, names and badge colour through stateless switches. The tab
 * label reuses the full name for codes other than 0, so a further kind needs a case in all three
 * switches and a higher tab count.
 */
#include "goods/goods_kinds.h"

namespace agent {

QString goodsTabLabel(int type) {
    return type == kAllGoodsKinds ? QStringLiteral("全部") : goodsFullName(type);
}

QString goodsFullName(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("代办服务");
        case 2:
            return QStringLiteral("加号服务");
        case 3:
            return QStringLiteral("远程服务");
        case 4:
            return QStringLiteral("问诊服务");
        default:
            return {};
    }
}

QString nameByType(int type) {
    switch (type) {
        case 1:
            return QStringLiteral("代办");
        case 2:
            return QStringLiteral("加号");
        case 3:
            return QStringLiteral("远程");
        case 4:
            return QStringLiteral("问诊");
        default:
            return {};
    }
}

QColor goodsBadgeColor(int type) {
    switch (type) {
        case 1:
            return QColor(0xF4, 0x43, 0x36);  // red
        case 2:
            return QColor(0xFF, 0x98, 0x00);  // orange
        case 3:
            return QColor(0x4C, 0xAF, 0x50);  // green
        case 4:
            return QColor(0x9C, 0x27, 0xB0);  // purple
        default:
            // A default-constructed QColor is invalid, not black, so callers can detect an unknown
            // code with isValid().
            return {};
    }
}

}  // namespace agent
