#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace CppTools::Internal {

class CppCodeStyleSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppCodeStyleSettingsPage(QObject *parent = nullptr);

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace CppTools::Internal
