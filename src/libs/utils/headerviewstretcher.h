#pragma once

#include "utils_global.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QHeaderView;
QT_END_NAMESPACE

namespace Utils {

// Keeps one column stretched while the header is hidden; once it is shown the
// user resizes freely and that column absorbs changes of the view's width.
class ORBELIN_UTILS_EXPORT HeaderViewStretcher : public QObject
{
    const int m_columnToStretch;

public:
    HeaderViewStretcher(QHeaderView *headerView, int columnToStretch);

    bool eventFilter(QObject *obj, QEvent *event) override;
};

} // namespace Utils
