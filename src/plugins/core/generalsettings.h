#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Core::Internal {

class GeneralSettingsForm;

// The "Interface" page: panel colour, theme, user interface language and the
// way back from "do not show again" answers.
class GeneralSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit GeneralSettings(QObject *parent = nullptr);
    ~GeneralSettings() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

    // Where the page looks for the program's translations; the installation's
    // folder unless set (tests point it elsewhere).
    void setTranslationsDirectory(const QString &directory);

private slots:
    void resetInterfaceColor();
    void resetWarnings();
    void resetLanguage();

private:
    void fillLanguageBox();
    QString translationsDirectory() const;
    void setLanguage(const QString &locale);

    GeneralSettingsForm *m_form = nullptr;
    QPointer<QWidget> m_widget;
    QString m_translationsDirectory;
};

} // namespace Core::Internal
