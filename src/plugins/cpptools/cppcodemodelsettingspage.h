#pragma once

#include "cppcodemodelsettings.h"

#include <core/dialogs/ioptionspage.h>

#include <QPointer>
#include <QSharedPointer>

namespace CppTools::Internal {

class CppCodeModelSettingsWidget;

// C++ > Code Model: edits the code model's shared settings object, which
// announces each store to the code model.
class CppCodeModelSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppCodeModelSettingsPage(QSharedPointer<CppCodeModelSettings> &settings,
                                      QObject *parent = nullptr);
    ~CppCodeModelSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    const QSharedPointer<CppCodeModelSettings> m_settings;
    QPointer<CppCodeModelSettingsWidget> m_widget;
};

} // namespace CppTools::Internal
