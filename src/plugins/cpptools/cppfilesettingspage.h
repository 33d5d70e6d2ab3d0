#pragma once

#include "cppfilesettings.h"

#include <core/dialogs/ioptionspage.h>

#include <QPointer>
#include <QSharedPointer>

namespace CppTools::Internal {

class CppFileSettingsWidget;

// C++ > File Naming: edits the plugin's shared file settings.
class CppFileSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppFileSettingsPage(QSharedPointer<CppFileSettings> &settings,
                                 QObject *parent = nullptr);

    QWidget *widget() override;
    // Writes, re-applies the suffixes and forgets the found header/source
    // pairs only when something changed.
    void apply() override;
    void finish() override;

private:
    const QSharedPointer<CppFileSettings> m_settings;
    QPointer<CppFileSettingsWidget> m_widget;
};

} // namespace CppTools::Internal
