#pragma once

#include "cppcodemodelsettings.h"

#include <core/dialogs/ioptionspage.h>

#include <QPointer>
#include <QSharedPointer>

namespace CppTools::Internal {

class CppCodeModelSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppCodeModelSettingsPage(QSharedPointer<CppCodeModelSettings> &settings,
                                 QObject *parent = nullptr);

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    const QSharedPointer<CppCodeModelSettings> m_settings;
    QPointer<QWidget> m_widget;
};

} // namespace CppTools::Internal
