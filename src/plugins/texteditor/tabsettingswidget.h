#pragma once

#include "tabsettings.h"

#include <QWidget>

namespace TextEditor {

namespace Internal { struct TabSettingsWidgetForm; }

// Edits one TabSettings value. The controls are the only state; a value set
// from outside is shown without being reported back.
class TabSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    enum CodingStyleLink {
        CppLink = 0,
        QtQuickLink = 1
    };
    Q_ENUM(CodingStyleLink)

    explicit TabSettingsWidget(QWidget *parent = nullptr);
    ~TabSettingsWidget() override;

    void setCodingStyleWarningVisible(bool visible);
    void setFlat(bool flat);

public slots:
    void setTabSettings(const TextEditor::TabSettings &settings);

signals:
    void settingsChanged(const TextEditor::TabSettings &settings);
    void codingStyleLinkClicked(TextEditor::TabSettingsWidget::CodingStyleLink link);

private slots:
    void slotSettingsChanged();
    void codingStyleLinkActivated(const QString &link);

private:
    Internal::TabSettingsWidgetForm *m_form;
};

} // namespace TextEditor
