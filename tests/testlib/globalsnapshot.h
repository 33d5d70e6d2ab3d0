#pragma once

#include <cpptools/cppmodelmanager.h>

#include <QSet>

namespace TestLib {

// Makes the code model's global snapshot hold exactly the given documents.
inline void setGlobalSnapshot(const CPlusPlus::Snapshot &snapshot)
{
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    QSet<QString> files;
    const CPlusPlus::Snapshot current = manager->snapshot();
    for (auto it = current.begin(); it != current.end(); ++it)
        files.insert(it.key().toString());
    manager->removeFilesFromSnapshot(files);
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
        manager->replaceDocument(it.value());
}

} // namespace TestLib
