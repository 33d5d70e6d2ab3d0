#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

namespace TarnProjectManager::Internal {

// Reads the build step's parameter and targets texts with the Tarn lexer.
// Both stop at the first error and keep what they read before it.
class TarnParamParser
{
    Q_DECLARE_TR_FUNCTIONS(TarnProjectManager::Internal::TarnParamParser)

public:
    struct ParamsResult
    {
        QList<QPair<QByteArray, QByteArray>> params; // name and value, in text order
        QString error;                               // empty on success
        int row = 0;
        int col = 0;
        int len = 0; // bytes of the offending token
    };

    struct TargetsResult
    {
        QByteArrayList targets;
        QString error;
        int row = 0;
        int col = 0;
        int len = 0;
    };

    static ParamsResult parseParams(const QString &text);
    static TargetsResult parseTargets(const QString &text);

    class Imp;
};

} // namespace TarnProjectManager::Internal
