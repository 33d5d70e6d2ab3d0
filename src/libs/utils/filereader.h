#pragma once

#include "utils_global.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>

namespace Utils {

// Reads a whole file into memory, with a user-presentable text on failure.
class ORBELIN_UTILS_EXPORT FileReader
{
    Q_DECLARE_TR_FUNCTIONS(Utils::FileUtils)

public:
    // The mode may hold only QIODevice::Text; QIODevice::NotOpen reads binary.
    bool fetch(const QString &fileName, QIODevice::OpenMode mode = QIODevice::NotOpen);
    bool fetch(const QString &fileName, QIODevice::OpenMode mode, QString *errorString);

    const QByteArray &data() const { return m_data; }
    const QString &errorString() const { return m_errorString; }

private:
    QByteArray m_data;
    QString m_errorString;
};

} // namespace Utils
