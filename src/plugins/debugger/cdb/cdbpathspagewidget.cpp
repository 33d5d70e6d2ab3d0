#include "cdbpathspagewidget.h"

#include "cdbsymbolpathlisteditor.h"

#include "../debuggeractions.h"
#include "../gdb/gdboptionsfields.h"

#include <utils/pathlisteditor.h>

#include <QGroupBox>
#include <QVBoxLayout>

namespace Debugger::Internal {

namespace {

QGroupBox *groupWith(QWidget *parent, const QString &title, QWidget *editor)
{
    auto group = new QGroupBox(title, parent);
    auto layout = new QVBoxLayout(group);
    layout->addWidget(editor);
    return group;
}

} // namespace

CdbPathsPageWidget::CdbPathsPageWidget(QWidget *parent)
    : QWidget(parent)
{
    auto symbolPathEditor = new CdbSymbolPathListEditor;
    auto sourcePathEditor = new Utils::PathListEditor;
    auto layout = new QVBoxLayout(this);
    layout->addWidget(groupWith(this, tr("Symbol Paths"), symbolPathEditor));
    layout->addWidget(groupWith(this, tr("Source Paths"), sourcePathEditor));

    bindItem(m_group, CdbSymbolPaths, symbolPathEditor);
    bindItem(m_group, CdbSourcePaths, sourcePathEditor);
}

CdbPathsPageWidget::~CdbPathsPageWidget()
{
    m_group.finish();
}

void CdbPathsPageWidget::apply(QSettings *settings)
{
    m_group.apply(settings);
}

void CdbPathsPageWidget::finish()
{
    m_group.finish();
}

} // namespace Debugger::Internal
