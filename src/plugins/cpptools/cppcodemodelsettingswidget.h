#pragma once

#include "cppcodemodelsettings.h"

#include <QSharedPointer>
#include <QWidget>

namespace CppTools::Internal {

struct CppCodeModelSettingsForm;

// The form of the code model's options page over the shared settings
// object. Edits stay in the form until applyToSettings.
class CppCodeModelSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CppCodeModelSettingsWidget(QWidget *parent = nullptr);
    ~CppCodeModelSettingsWidget() override;

    void setSettings(const QSharedPointer<CppCodeModelSettings> &settings);
    // Stores and announces the settings only when the form changed them.
    void applyToSettings();

private:
    void setupClangCodeModelWidgets();
    bool applyClangCodeModelWidgetsToSettings();
    bool applyPchCheckBoxToSettings();

    CppCodeModelSettingsForm *m_ui;
    QSharedPointer<CppCodeModelSettings> m_settings;
};

} // namespace CppTools::Internal
