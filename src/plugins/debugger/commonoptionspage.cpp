#include "commonoptionspage.h"

#include "debuggeractions.h"

#include <core/icore.h>
#include <utils/savedaction.h>

#include <QCoreApplication>
#include <QWidget>

namespace Debugger::Internal {

CommonOptionsPage::CommonOptionsPage(const QSharedPointer<SourcePathMappingOptions> &options)
    : m_mappingOptions(options)
{
    setId("A.Debugger.General");
    setDisplayName(QCoreApplication::translate("Debugger", "General"));
    setCategory("O.Debugger");
    setDisplayCategory(QCoreApplication::translate("Debugger", "Debugger"));
    setCategoryIcon(QLatin1String(":/debugger/images/category_debug.png"));
}

CommonOptionsPage::~CommonOptionsPage() = default;

QWidget *CommonOptionsPage::widget()
{
    if (m_group.isNull())
        m_group.reset(new Utils::SavedActionSet);
    if (m_widget.isNull())
        m_widget = new QWidget;
    return m_widget;
}

void CommonOptionsPage::apply()
{
    if (m_widget.isNull() || m_group.isNull())
        return;
    m_group->apply(Core::ICore::settings());
}

void CommonOptionsPage::finish()
{
    if (!m_group.isNull())
        m_group->finish();
    delete m_widget;
}

QString CommonOptionsPage::msgBreakAtFunction(const char *function)
{
    return tr("Stop when %1() is called").arg(QLatin1String(function));
}

QString CommonOptionsPage::msgBreakAtFunctionToolTip(const char *function, const QString &hint)
{
    QString result = QLatin1String("<html><head/><body>");
    result += tr("Always adds a breakpoint on the <i>%1()</i> function.")
                  .arg(QLatin1String(function));
    if (!hint.isEmpty()) {
        result += QLatin1String("<br>");
        result += hint;
    }
    result += QLatin1String("</body></html>");
    return result;
}

} // namespace Debugger::Internal
