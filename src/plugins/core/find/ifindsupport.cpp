/*
 * Gives find supports that can't highlight or replace their default bodies, which do nothing and
 * return false or 0, and shows the wrap picture over a given widget.
 */
#include "ifindsupport.h"

#include <utils/fadingindicator.h>

namespace Core {

void IFindSupport::highlightAll(const QString &, FindFlags)
{
}

void IFindSupport::replace(const QString &, const QString &, FindFlags)
{
}

bool IFindSupport::replaceStep(const QString &, const QString &, FindFlags)
{
    return false;
}

int IFindSupport::replaceAll(const QString &, const QString &, FindFlags)
{
    return 0;
}

void IFindSupport::showWrapIndicator(QWidget *parent)
{
    Utils::FadingIndicator::showPixmap(parent, QLatin1String(":/find/images/wrapindicator.png"));
}

} // namespace Core
