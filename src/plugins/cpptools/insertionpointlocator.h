#pragma once

#include "cpprefactoringchanges.h"

#include <QList>
#include <QString>

namespace CPlusPlus {
class Class;
class Declaration;
} // namespace CPlusPlus

namespace CppTools {

// A place for generated code, with the text that goes before and after it.
class InsertionLocation
{
public:
    InsertionLocation() = default;
    InsertionLocation(const QString &fileName, const QString &prefix, const QString &suffix,
                      unsigned line, unsigned column);

    QString fileName() const { return m_fileName; }
    QString prefix() const { return m_prefix; }
    QString suffix() const { return m_suffix; }
    // Both count from 1.
    unsigned line() const { return m_line; }
    unsigned column() const { return m_column; }

    bool isValid() const { return !m_fileName.isEmpty() && m_line && m_column; }

private:
    QString m_fileName;
    QString m_prefix;
    QString m_suffix;
    unsigned m_line = 0;
    unsigned m_column = 0;
};

// Where generated members and definitions go.
class InsertionPointLocator
{
public:
    enum AccessSpec {
        Signals = 0,
        Public = 1,
        Protected = 2,
        Private = 3,
        // Added by a lone "slots" label to the kind before it.
        SlotBit = 1 << 2,

        PublicSlot    = Public    | SlotBit,
        ProtectedSlot = Protected | SlotBit,
        PrivateSlot   = Private   | SlotBit
    };

    static QString accessSpecToString(AccessSpec xsSpec);

    explicit InsertionPointLocator(const CppRefactoringChanges &refactoringChanges);

    // Invalid when the file has no document or the class is not in it.
    InsertionLocation methodDeclarationInClass(const QString &fileName,
                                               const CPlusPlus::Class *clazz,
                                               AccessSpec xsSpec) const;

    // Empty or one location; empty also when useSymbolFinder is set and the
    // declaration already has a definition. An empty destinationFile means
    // any file.
    QList<InsertionLocation> methodDefinition(CPlusPlus::Symbol *declaration,
                                              bool useSymbolFinder = true,
                                              const QString &destinationFile = QString()) const;

private:
    CppRefactoringChanges m_refactoringChanges;
};

} // namespace CppTools
