#pragma once

#include "cppelement.h"

#include <QSharedPointer>
#include <QString>
#include <QTextCursor>

namespace CPlusPlus {
class LookupContext;
class LookupItem;
class Scope;
class Snapshot;
} // namespace CPlusPlus

namespace CppTools { class CppModelManager; }

namespace CppEditor::Internal {

class CppEditorWidget;

// What is at a cursor of a C++ editor: an include directive on its line, a
// macro name, else the symbol of the expression ending at the identifier
// under it; and, independently, the code warning there. Made for one
// request; nothing is cached.
class CppElementLookup
{
public:
    explicit CppElementLookup(CppEditorWidget *editor);
    CppElementLookup(const CppElementLookup &) = delete;
    CppElementLookup &operator=(const CppElementLookup &) = delete;

    void setCursor(const QTextCursor &cursor);
    // Only for a class; the derived classes cost a walk of the snapshot.
    void setCollectBases(bool collect);
    void setCollectDerived(bool collect);

    // Starts from scratch on every call.
    void run();

    bool hasElement() const;
    const QSharedPointer<CppElement> &element() const;
    bool hasDiagnostic() const;
    const QString &diagnostic() const;

private:
    void clear();
    void checkDiagnostic(int pos);
    bool matchIncludeFile(const CPlusPlus::Document::Ptr &document, int line);
    bool matchMacroInUse(const CPlusPlus::Document::Ptr &document, int pos);
    void handleLookupItemMatch(const CPlusPlus::Snapshot &snapshot,
                               const CPlusPlus::LookupItem &lookupItem,
                               const CPlusPlus::LookupContext &context,
                               CPlusPlus::Scope *scope);

    CppEditorWidget *m_editor = nullptr;
    CppTools::CppModelManager *m_modelManager = nullptr;
    QTextCursor m_tc;
    bool m_collectBases = false;
    bool m_collectDerived = false;
    QSharedPointer<CppElement> m_element;
    QString m_diagnostic;
};

} // namespace CppEditor::Internal
