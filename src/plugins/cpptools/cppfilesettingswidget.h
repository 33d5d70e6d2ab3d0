#pragma once

#include "cppfilesettings.h"

#include <QWidget>

namespace CppTools::Internal {

struct CppFileSettingsForm;

// The controls of the "File Naming" page; the page decides when a value
// shown here reaches the shared settings.
class CppFileSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CppFileSettingsWidget(QWidget *parent = nullptr);
    ~CppFileSettingsWidget() override;

    void setSettings(const CppFileSettings &settings);
    CppFileSettings settings() const;

    // Expanded, as the template is read.
    QString licenseTemplatePath() const;
    void setLicenseTemplatePath(const QString &path);

    // Creates the default template first when no path is set.
    void editLicenseTemplate();

private:
    CppFileSettingsForm *m_form;
};

} // namespace CppTools::Internal
