/*
 * Declares the code style object that pairs its own CppCodeStyleSettings with the base class's
 * generic value, delegate and map interface. Callers can use the typed methods or the QVariant
 * ones; both reach the same data.
 */
#pragma once

#include "cppcodestylesettings.h"

#include <texteditor/icodestylepreferences.h>

namespace CppTools {

// A C++ code style: tab settings plus CppCodeStyleSettings.
class CppCodeStylePreferences : public TextEditor::ICodeStylePreferences
{
    Q_OBJECT

public:
    explicit CppCodeStylePreferences(QObject *parent = nullptr);

    QVariant value() const override;
    // Data that cannot be converted to CppCodeStyleSettings is ignored.
    void setValue(const QVariant &) override;

    CppCodeStyleSettings codeStyleSettings() const;

    // The settings at the end of the delegate chain.
    CppCodeStyleSettings currentCodeStyleSettings() const;

    void toMap(const QString &prefix, QVariantMap *map) const override;
    void fromMap(const QString &prefix, const QVariantMap &map) override;

    QString settingsSuffix() const override;

signals:
    void codeStyleSettingsChanged(const CppTools::CppCodeStyleSettings &);
    void currentCodeStyleSettingsChanged(const CppTools::CppCodeStyleSettings &);

public slots:
    void setCodeStyleSettings(const CppTools::CppCodeStyleSettings &data);

private slots:
    void slotCurrentValueChanged(const QVariant &);

private:
    // The object's own settings, kept even while a delegate supplies the current ones.
    CppCodeStyleSettings m_data;
};

} // namespace CppTools
