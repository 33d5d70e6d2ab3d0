#pragma once

#include <QObject>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace CppTools {

// The user's choices for the code model. The Clang options are only kept:
// the built-in code model does not act on them.
class CppCodeModelSettings : public QObject
{
    Q_OBJECT

public:
    enum PchUsage {
        PchUseNone = 1,       // precompiled headers are ignored
        PchUseBuildSystem = 2 // the project parts' precompiled headers are parsed
    };

    // Reads and writes the group "CppTools"; both announce changed.
    void fromSettings(QSettings *settings);
    void toSettings(QSettings *settings);

    bool useClangCodeModel() const { return m_useClangCodeModel; }
    void setUseClangCodeModel(bool use) { m_useClangCodeModel = use; }

    QStringList extraClangOptions() const { return m_extraClangOptions; }
    void setExtraClangOptions(const QStringList &options) { m_extraClangOptions = options; }

    int pchUsage() const { return m_pchUsage; }
    void setPchUsage(int pchUsage) { m_pchUsage = pchUsage; }
    // Any stored value but "ignored" counts as using them.
    bool usePrecompiledHeaders() const { return m_pchUsage != PchUseNone; }

    static QStringList defaultExtraClangOptions();

signals:
    void changed();

private:
    bool m_useClangCodeModel = false;
    QStringList m_extraClangOptions;
    int m_pchUsage = PchUseNone;
};

} // namespace CppTools
