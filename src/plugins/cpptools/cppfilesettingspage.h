#pragma once

#include "cppfilesettings.h"

#include <core/dialogs/ioptionspage.h>

#include <QPointer>
#include <QSharedPointer>

namespace CppTools::Internal {

class CppFileSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppFileSettingsPage(QSharedPointer<CppFileSettings> &settings,
                                 QObject *parent = nullptr);

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    const QSharedPointer<CppFileSettings> m_settings;
    QPointer<QWidget> m_widget;
};

} // namespace CppTools::Internal
