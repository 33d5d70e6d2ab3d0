#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>
#include <QSharedPointer>

namespace Utils { class SavedActionSet; }

namespace Debugger::Internal {

class CommonOptionsPageWidget;
struct SourcePathMappingOptions;

// The General page of the debugger settings. It shares the source path
// mappings with the plugin and the engines.
class CommonOptionsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CommonOptionsPage(const QSharedPointer<SourcePathMappingOptions> &options);
    ~CommonOptionsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    // Texts of the engine pages' break-at-function check boxes.
    static QString msgBreakAtFunction(const char *function);
    static QString msgBreakAtFunctionToolTip(const char *function,
                                             const QString &hint = QString());

private:
    QSharedPointer<SourcePathMappingOptions> m_mappingOptions;
    QSharedPointer<Utils::SavedActionSet> m_group;
    QPointer<CommonOptionsPageWidget> m_widget;
};

} // namespace Debugger::Internal
