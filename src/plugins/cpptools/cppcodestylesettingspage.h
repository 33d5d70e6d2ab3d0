#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace CppTools {

class CppCodeStylePreferences;

namespace Internal {

// Tools > Options > C++ > Code Style: the global C++ code style, edited
// through a working copy that Apply carries back.
class CppCodeStyleSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit CppCodeStyleSettingsPage(QObject *parent = nullptr);

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    CppCodeStylePreferences *m_pageCppCodeStylePreferences = nullptr;
    QPointer<QWidget> m_widget;
};

} // namespace Internal
} // namespace CppTools
