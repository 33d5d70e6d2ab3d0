#pragma once

#include "filesaverbase.h"
#include "utils_global.h"

#include <QTemporaryFile>

namespace Utils {

// The temporary file behind an atomic save: it lies beside the file it is
// going to replace and takes that file's place only on commit(). With
// SymLinks::Refuse, open() fails when the name is a link, and the commit
// replaces whatever then stands at the name itself.
class ORBELIN_UTILS_EXPORT SaveFile : public QTemporaryFile
{
    Q_OBJECT

public:
    explicit SaveFile(const QString &filename, SymLinks links = SymLinks::Follow);
    ~SaveFile() override;

    bool open(OpenMode flags = QIODevice::WriteOnly) override;

    bool rollback();
    bool commit();

    // Reads the permission mask for newly created files; called once at start-up.
    static void initializeUmask();

private:
    const QString m_finalFileName;
    const SymLinks m_links;
    QString m_realTarget;
    bool m_finalized = true;
    static QFile::Permissions m_umask;
};

} // namespace Utils
