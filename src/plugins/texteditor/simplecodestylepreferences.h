#pragma once

#include "icodestylepreferences.h"

namespace TextEditor {

// A code style of tab settings only; it has no language value.
class SimpleCodeStylePreferences : public ICodeStylePreferences
{
    Q_OBJECT

public:
    explicit SimpleCodeStylePreferences(QObject *parent = nullptr);

    QVariant value() const override;
    void setValue(const QVariant &) override;

    QString settingsSuffix() const override;
};

} // namespace TextEditor
