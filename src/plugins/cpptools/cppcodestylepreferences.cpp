/*
 * Keeps the C++ settings of one code style and reports changes both as a QVariant and as typed
 * signals. A change to the object's own data also counts as a change of the current value while no
 * delegate is set; slotCurrentValueChanged then turns that generic signal into the typed one.
 */
#include "cppcodestylepreferences.h"

namespace CppTools {

static void registerCodeStyleSettingsType()
{
    // The local static makes the registration run once, however many objects are created.
    static const int id = qRegisterMetaType<CppCodeStyleSettings>("CppTools::CppCodeStyleSettings");
    Q_UNUSED(id)
}

CppCodeStylePreferences::CppCodeStylePreferences(QObject *parent)
    : ICodeStylePreferences(parent)
{
    registerCodeStyleSettingsType();
    connect(this, &CppCodeStylePreferences::currentValueChanged,
            this, &CppCodeStylePreferences::slotCurrentValueChanged);
}

QVariant CppCodeStylePreferences::value() const
{
    return QVariant::fromValue(codeStyleSettings());
}

void CppCodeStylePreferences::setValue(const QVariant &data)
{
    if (!data.canConvert<CppCodeStyleSettings>())
        return;
    setCodeStyleSettings(data.value<CppCodeStyleSettings>());
}

CppCodeStyleSettings CppCodeStylePreferences::codeStyleSettings() const
{
    return m_data;
}

CppCodeStyleSettings CppCodeStylePreferences::currentCodeStyleSettings() const
{
    const QVariant v = currentValue();
    if (!v.canConvert<CppCodeStyleSettings>())
        return CppCodeStyleSettings();
    return v.value<CppCodeStyleSettings>();
}

void CppCodeStylePreferences::setCodeStyleSettings(const CppCodeStyleSettings &data)
{
    // Equal data ends here without a signal, which also stops a form and this object from
    // answering each other's updates endlessly.
    if (m_data == data)
        return;

    m_data = data;

    const QVariant v = QVariant::fromValue(data);
    emit valueChanged(v);
    emit codeStyleSettingsChanged(m_data);
    // With a delegate the current value comes from there, so a change here leaves it as it was.
    if (!currentDelegate())
        emit currentValueChanged(v);
}

void CppCodeStylePreferences::slotCurrentValueChanged(const QVariant &value)
{
    if (!value.canConvert<CppCodeStyleSettings>())
        return;
    emit currentCodeStyleSettingsChanged(value.value<CppCodeStyleSettings>());
}

void CppCodeStylePreferences::toMap(const QString &prefix, QVariantMap *map) const
{
    ICodeStylePreferences::toMap(prefix, map);
    // Data that a delegate overrides is not written.
    if (!currentDelegate())
        m_data.toMap(prefix, map);
}

void CppCodeStylePreferences::fromMap(const QString &prefix, const QVariantMap &map)
{
    ICodeStylePreferences::fromMap(prefix, map);
    if (!currentDelegate())
        m_data.fromMap(prefix, map);
}

QString CppCodeStylePreferences::settingsSuffix() const
{
    return QLatin1String("CodeStyleSettings");
}

} // namespace CppTools
