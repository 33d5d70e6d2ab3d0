#include "codestyleselectorwidget.h"

#include "formutils.h"

#include "codestyledialog.h"
#include "codestylepool.h"
#include "icodestylepreferences.h"
#include "icodestylepreferencesfactory.h"

#include <utils/fileutils.h>
#include <utils/plaintext.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace TextEditor {
namespace Internal {

static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::CodeStyleSelectorWidget", text);
}

struct CodeStyleSelectorWidgetForm
{
    void setupUi(QWidget *widget);

    QComboBox *delegateComboBox = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *editButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
};

void CodeStyleSelectorWidgetForm::setupUi(QWidget *widget)
{
    widget->resize(536, 59);
    auto gridLayout = new QGridLayout(widget);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto row = new QHBoxLayout;
    row->addWidget(named(new QLabel(formText("Current settings:"), widget), "label"));
    delegateComboBox = named(new QComboBox(widget), "delegateComboBox");
    delegateComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(delegateComboBox);
    gridLayout->addLayout(row, 0, 0);

    copyButton = named(new QPushButton(formText("Copy..."), widget), "copyButton");
    editButton = named(new QPushButton(formText("Edit..."), widget), "editButton");
    removeButton = named(new QPushButton(formText("Remove"), widget), "removeButton");
    exportButton = named(new QPushButton(formText("Export..."), widget), "exportButton");
    importButton = named(new QPushButton(formText("Import..."), widget), "importButton");
    gridLayout->addWidget(copyButton, 0, 1);
    gridLayout->addWidget(editButton, 0, 2);
    gridLayout->addWidget(removeButton, 0, 3);
    gridLayout->addWidget(exportButton, 0, 4);
    gridLayout->addWidget(importButton, 1, 4);

    QWidget::setTabOrder(delegateComboBox, copyButton);
    QWidget::setTabOrder(copyButton, editButton);
    QWidget::setTabOrder(editButton, removeButton);
    QWidget::setTabOrder(removeButton, exportButton);
}

static QString codeStyleFilter()
{
    return CodeStyleSelectorWidget::tr("Code styles (*.xml);;All files (*)");
}

} // namespace Internal

using namespace Internal;

CodeStyleSelectorWidget::CodeStyleSelectorWidget(ICodeStylePreferencesFactory *factory,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_factory(factory)
    , m_form(new CodeStyleSelectorWidgetForm)
{
    m_form->setupUi(this);
    m_form->importButton->setEnabled(false);
    m_form->exportButton->setEnabled(false);

    connect(m_form->delegateComboBox, QOverload<int>::of(&QComboBox::activated),
            this, &CodeStyleSelectorWidget::slotComboBoxActivated);
    connect(m_form->copyButton, &QAbstractButton::clicked,
            this, &CodeStyleSelectorWidget::slotCopyClicked);
    connect(m_form->editButton, &QAbstractButton::clicked,
            this, &CodeStyleSelectorWidget::slotEditClicked);
    connect(m_form->removeButton, &QAbstractButton::clicked,
            this, &CodeStyleSelectorWidget::slotRemoveClicked);
    connect(m_form->importButton, &QAbstractButton::clicked,
            this, &CodeStyleSelectorWidget::slotImportClicked);
    connect(m_form->exportButton, &QAbstractButton::clicked,
            this, &CodeStyleSelectorWidget::slotExportClicked);
}

CodeStyleSelectorWidget::~CodeStyleSelectorWidget()
{
    delete m_form;
}

void CodeStyleSelectorWidget::setCodeStyle(ICodeStylePreferences *codeStyle)
{
    if (m_codeStyle == codeStyle)
        return;

    if (m_codeStyle) {
        if (CodeStylePool *pool = m_codeStyle->pool()) {
            disconnect(pool, &CodeStylePool::codeStyleAdded,
                       this, &CodeStyleSelectorWidget::slotCodeStyleAdded);
            disconnect(pool, &CodeStylePool::codeStyleRemoved,
                       this, &CodeStyleSelectorWidget::slotCodeStyleRemoved);
        }
        disconnect(m_codeStyle, &ICodeStylePreferences::currentDelegateChanged,
                   this, &CodeStyleSelectorWidget::slotCurrentDelegateChanged);
        m_form->exportButton->setEnabled(false);
        m_form->importButton->setEnabled(false);
        m_form->delegateComboBox->clear();
    }
    m_codeStyle = codeStyle;
    if (!m_codeStyle)
        return;

    QList<ICodeStylePreferences *> delegates;
    if (CodeStylePool *pool = m_codeStyle->pool()) {
        delegates = pool->codeStyles();
        connect(pool, &CodeStylePool::codeStyleAdded,
                this, &CodeStyleSelectorWidget::slotCodeStyleAdded);
        connect(pool, &CodeStylePool::codeStyleRemoved,
                this, &CodeStyleSelectorWidget::slotCodeStyleRemoved);
        m_form->exportButton->setEnabled(true);
        m_form->importButton->setEnabled(true);
    }
    for (ICodeStylePreferences *delegate : qAsConst(delegates))
        slotCodeStyleAdded(delegate);

    slotCurrentDelegateChanged(m_codeStyle->currentDelegate());
    connect(m_codeStyle, &ICodeStylePreferences::currentDelegateChanged,
            this, &CodeStyleSelectorWidget::slotCurrentDelegateChanged);
}

void CodeStyleSelectorWidget::slotComboBoxActivated(int index)
{
    if (m_ignoreGuiSignals || !m_codeStyle)
        return;
    if (index < 0 || index >= m_form->delegateComboBox->count())
        return;
    auto delegate = m_form->delegateComboBox->itemData(index).value<ICodeStylePreferences *>();
    m_codeStyle->setCurrentDelegate(delegate);
}

void CodeStyleSelectorWidget::slotCurrentDelegateChanged(ICodeStylePreferences *delegate)
{
    QComboBox *combo = m_form->delegateComboBox;
    m_ignoreGuiSignals = true;
    combo->setCurrentIndex(combo->findData(QVariant::fromValue(delegate)));
    combo->setToolTip(Utils::plainTextToolTip(combo->currentText()));
    m_ignoreGuiSignals = false;

    const bool removable = delegate && !delegate->isReadOnly() && !delegate->currentDelegate();
    m_form->removeButton->setEnabled(removable);
}

void CodeStyleSelectorWidget::slotCopyClicked()
{
    CodeStylePool *pool = codeStylePool();
    if (!pool)
        return;
    ICodeStylePreferences *current = m_codeStyle->currentPreferences();
    bool ok = false;
    const QString newName = QInputDialog::getText(this, tr("Copy Code Style"),
                                                  tr("Code style name:"), QLineEdit::Normal,
                                                  tr("%1 (Copy)").arg(current->displayName()),
                                                  &ok);
    if (!ok)
        return;
    if (ICodeStylePreferences *copy = pool->cloneCodeStyle(current)) {
        copy->setDisplayName(newName);
        m_codeStyle->setCurrentDelegate(copy);
    }
}

void CodeStyleSelectorWidget::slotEditClicked()
{
    if (!m_codeStyle)
        return;
    ICodeStylePreferences *current = m_codeStyle->currentPreferences();
    CodeStyleDialog dialog(m_factory, current, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ICodeStylePreferences *edited = dialog.codeStyle();
    if (current->isReadOnly()) {
        CodeStylePool *pool = m_codeStyle->pool();
        if (!pool)
            return;
        if (ICodeStylePreferences *copy = pool->cloneCodeStyle(edited))
            m_codeStyle->setCurrentDelegate(copy);
        return;
    }
    current->setTabSettings(edited->tabSettings());
    current->setValue(edited->value());
    current->setDisplayName(edited->displayName());
}

void CodeStyleSelectorWidget::slotRemoveClicked()
{
    CodeStylePool *pool = codeStylePool();
    if (!pool)
        return;
    ICodeStylePreferences *current = m_codeStyle->currentPreferences();

    QMessageBox messageBox(QMessageBox::Warning, tr("Delete Code Style"),
                           tr("Are you sure you want to delete this code style permanently?"),
                           QMessageBox::Discard | QMessageBox::Cancel, this);
    // Change the text and role of the discard button.
    auto deleteButton = static_cast<QPushButton *>(messageBox.button(QMessageBox::Discard));
    deleteButton->setText(tr("Delete"));
    messageBox.addButton(deleteButton, QMessageBox::AcceptRole);
    messageBox.setDefaultButton(deleteButton);
    connect(deleteButton, &QAbstractButton::clicked, &messageBox, &QDialog::accept);
    if (messageBox.exec() == QDialog::Accepted)
        pool->removeCodeStyle(current);
}

void CodeStyleSelectorWidget::slotImportClicked()
{
    CodeStylePool *pool = codeStylePool();
    if (!pool)
        return;
    const Utils::FileName fileName = Utils::FileName::fromString(
        QFileDialog::getOpenFileName(this, tr("Import Code Style"), QString(),
                                     codeStyleFilter()));
    if (fileName.isEmpty())
        return;
    if (ICodeStylePreferences *importedStyle = pool->importCodeStyle(fileName)) {
        m_codeStyle->setCurrentDelegate(importedStyle);
        return;
    }
    Utils::showPlainMessageBox(QMessageBox::Warning, this, tr("Import Code Style"),
                               tr("Cannot import code style from %1").arg(fileName.toUserOutput()));
}

void CodeStyleSelectorWidget::slotExportClicked()
{
    CodeStylePool *pool = codeStylePool();
    if (!pool)
        return;
    ICodeStylePreferences *current = m_codeStyle->currentPreferences();
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Export Code Style"), QString::fromUtf8(current->id() + ".xml"),
        codeStyleFilter());
    if (!fileName.isEmpty())
        pool->exportCodeStyle(Utils::FileName::fromString(fileName), current);
}

void CodeStyleSelectorWidget::slotCodeStyleAdded(ICodeStylePreferences *codeStyle)
{
    if (codeStyle == m_codeStyle || codeStyle->id() == m_codeStyle->id())
        return;

    const QVariant data = QVariant::fromValue(codeStyle);
    const QString name = displayText(codeStyle);
    QComboBox *combo = m_form->delegateComboBox;
    combo->addItem(name, data);
    combo->setItemData(combo->count() - 1, Utils::plainTextToolTip(name), Qt::ToolTipRole);
    connect(codeStyle, &ICodeStylePreferences::displayNameChanged,
            this, &CodeStyleSelectorWidget::slotUpdateName);
    if (codeStyle->pool()) {
        connect(codeStyle, &ICodeStylePreferences::currentPreferencesChanged,
                this, &CodeStyleSelectorWidget::slotUpdateName);
    }
}

void CodeStyleSelectorWidget::slotCodeStyleRemoved(ICodeStylePreferences *codeStyle)
{
    m_ignoreGuiSignals = true;
    QComboBox *combo = m_form->delegateComboBox;
    combo->removeItem(combo->findData(QVariant::fromValue(codeStyle)));
    disconnect(codeStyle, &ICodeStylePreferences::displayNameChanged,
               this, &CodeStyleSelectorWidget::slotUpdateName);
    disconnect(codeStyle, &ICodeStylePreferences::currentPreferencesChanged,
               this, &CodeStyleSelectorWidget::slotUpdateName);
    m_ignoreGuiSignals = false;
}

void CodeStyleSelectorWidget::slotUpdateName()
{
    auto changedCodeStyle = qobject_cast<ICodeStylePreferences *>(sender());
    if (!changedCodeStyle)
        return;

    updateEntry(changedCodeStyle);
    if (CodeStylePool *pool = codeStylePool()) {
        const QList<ICodeStylePreferences *> codeStyles = pool->codeStyles();
        for (ICodeStylePreferences *codeStyle : codeStyles) {
            if (codeStyle->currentDelegate() == changedCodeStyle)
                updateEntry(codeStyle);
        }
    }
    m_form->delegateComboBox->setToolTip(
        Utils::plainTextToolTip(m_form->delegateComboBox->currentText()));
}

void CodeStyleSelectorWidget::updateEntry(ICodeStylePreferences *codeStyle)
{
    QComboBox *combo = m_form->delegateComboBox;
    const int index = combo->findData(QVariant::fromValue(codeStyle));
    if (index < 0)
        return;
    const QString text = displayText(codeStyle);
    combo->setItemText(index, text);
    combo->setItemData(index, Utils::plainTextToolTip(text), Qt::ToolTipRole);
}

CodeStylePool *CodeStyleSelectorWidget::codeStylePool() const
{
    return m_codeStyle ? m_codeStyle->pool() : nullptr;
}

QString CodeStyleSelectorWidget::displayText(ICodeStylePreferences *codeStyle) const
{
    QString name = codeStyle->displayName();
    if (ICodeStylePreferences *delegate = codeStyle->currentDelegate())
        name = tr("%1 [proxy: %2]").arg(name, delegate->displayName());
    if (codeStyle->isReadOnly())
        name = tr("%1 [built-in]").arg(name);
    return name;
}

} // namespace TextEditor
