#pragma once

#include <QDir>
#include <QString>
#include <QTextCodec>

namespace TestLib {

// Sets the locale's codec for a scope. Names a test writes in that encoding
// can only be removed while it holds, so the folder given goes first.
class LocaleCodec
{
public:
    LocaleCodec(const QByteArray &name, const QString &folderToRemove = QString())
        : m_folder(folderToRemove)
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
    }
    ~LocaleCodec()
    {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        QTextCodec::setCodecForLocale(nullptr);
    }
    LocaleCodec(const LocaleCodec &) = delete;
    LocaleCodec &operator=(const LocaleCodec &) = delete;

private:
    QString m_folder;
};

} // namespace TestLib
