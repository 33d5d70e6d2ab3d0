/*
 * Builds the dialog that lists broken plugins and shows the error text of the selected one. The
 * constructor sets up the widgets, fills the list from PluginManager::plugins() and then selects
 * the first row. From there on showDetails() follows the current row. The rows hold plain pointers
 * to specs owned by the plugin manager, so the dialog must not be used past a change of the plugin
 * paths, which deletes those specs.
 */
#include "pluginerroroverview.h"

#include "pluginmanager.h"
#include "pluginspec.h"
#include "pluginview.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ExtensionSystem {

PluginErrorOverview::PluginErrorOverview(QWidget *parent)
    : QDialog(parent)
    , m_pluginList(new QListWidget(this))
    , m_pluginError(new QTextEdit(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (objectName().isEmpty())
        setObjectName(QLatin1String("ExtensionSystem__Internal__PluginErrorOverview"));
    resize(434, 361);
    setWindowTitle(tr("Orbelin - Plugin loader messages"));

    auto label = new QLabel(tr("The following plugins have errors and cannot be loaded:"), this);
    label->setObjectName(QLatin1String("label"));
    label->setWordWrap(true);
    auto detailsLabel = new QLabel(tr("Details:"), this);
    detailsLabel->setObjectName(QLatin1String("label_2"));
    m_pluginList->setObjectName(QLatin1String("pluginList"));
    m_pluginError->setObjectName(QLatin1String("pluginError"));
    m_pluginError->setReadOnly(true);
    auto buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    buttonBox->setObjectName(QLatin1String("buttonBox"));
    buttonBox->addButton(tr("Continue"), QDialogButtonBox::AcceptRole);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pluginList);
    layout->addWidget(detailsLabel);
    layout->addWidget(m_pluginError);
    layout->addWidget(buttonBox);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QVector<PluginSpec *> plugins = PluginManager::plugins();
    // A disabled plugin with an error is left out. PluginManager::hasPluginErrors() makes the same
    // test, so the list has rows exactly when that function returns true.
    for (PluginSpec *spec : plugins) {
        if (!spec->hasError() || !spec->isEffectivelyEnabled())
            continue;
        auto item = new QListWidgetItem(spec->name());
        item->setData(Qt::UserRole, QVariant::fromValue(spec));
        m_pluginList->addItem(item);
    }

    // Connected before the first row is selected, since that selection is what fills the error
    // text.
    connect(m_pluginList, &QListWidget::currentItemChanged,
            this, &PluginErrorOverview::showDetails);
    if (m_pluginList->count() > 0)
        m_pluginList->setCurrentRow(0);
}

PluginErrorOverview::~PluginErrorOverview() = default;

void PluginErrorOverview::showDetails(QListWidgetItem *item)
{
    // There is no current item once the list becomes empty.
    if (!item) {
        m_pluginError->clear();
        return;
    }
    const auto spec = item->data(Qt::UserRole).value<PluginSpec *>();
    m_pluginError->setPlainText(spec->errorString());
}

} // namespace ExtensionSystem
