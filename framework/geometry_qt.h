#pragma once

// Conversions between the framework's plain geometry and Qt's.

#include <QPoint>
#include <QRect>

#include "framework/geometry.h"

namespace framework {

inline QPoint ToQPoint(Point p) {
    return {p.x, p.y};
}
inline Point FromQPoint(QPoint p) {
    return {p.x(), p.y()};
}
inline Rect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace framework
