#pragma once

#include <utils/savedaction.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Debugger::Internal {

// The symbol and source path lists of the "CDB Paths" page, bound to their
// debugger settings.
class CdbPathsPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CdbPathsPageWidget(QWidget *parent = nullptr);
    ~CdbPathsPageWidget() override;

    void apply(QSettings *settings);
    void finish();

private:
    Utils::SavedActionSet m_group;
};

} // namespace Debugger::Internal
