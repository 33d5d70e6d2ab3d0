#include "control.h"

#include "literals.h"
#include "symbols.h"

#include <cstring>
#include <memory>
#include <vector>

namespace CPlusPlus {

// Owns its literals; finds them by hash code in chained buckets and doubles
// the buckets when there are more literals than buckets.
template <typename T>
class LiteralTable
{
public:
    LiteralTable() = default;
    LiteralTable(const LiteralTable &) = delete;
    LiteralTable &operator=(const LiteralTable &) = delete;

    ~LiteralTable()
    {
        for (Literal *literal : m_all)
            delete literal;
    }

    const T *find(const char *chars, quint32 size)
    {
        const quint32 hash = Literal::hashCode(chars, size);
        if (!m_buckets.empty()) {
            for (Literal *l = m_buckets[hash % m_buckets.size()]; l; l = l->m_next) {
                if (l->m_hashCode == hash && l->m_size == size
                        && (size == 0 || std::memcmp(l->m_chars, chars, size) == 0)) {
                    return static_cast<T *>(l);
                }
            }
        }
        T *literal = new T(chars, size);
        m_all.push_back(literal);
        if (m_all.size() > m_buckets.size())
            rehash();
        else
            link(literal);
        return literal;
    }

    // Forgets the lookup; the literals stay alive until the table dies.
    void squeeze()
    {
        std::vector<Literal *>().swap(m_buckets);
        m_squeezed = m_all.size();
    }

private:
    void link(Literal *literal)
    {
        Literal *&bucket = m_buckets[literal->m_hashCode % m_buckets.size()];
        literal->m_next = bucket;
        bucket = literal;
    }

    void rehash()
    {
        size_t count = m_buckets.empty() ? 256 : m_buckets.size() * 2;
        while (count < m_all.size())
            count *= 2;
        m_buckets.assign(count, nullptr);
        // Literals forgotten by squeeze stay out of the lookup.
        for (size_t i = m_squeezed; i < m_all.size(); ++i)
            link(m_all[i]);
    }

    std::vector<Literal *> m_all;
    std::vector<Literal *> m_buckets;
    size_t m_squeezed = 0;
};

class Control::Data
{
public:
    TranslationUnit *translationUnit = nullptr;
    DiagnosticClient *diagnosticClient = nullptr;
    TopLevelDeclarationProcessor *processor = nullptr;

    LiteralTable<Identifier> identifiers;
    LiteralTable<NumericLiteral> numericLiterals;
    LiteralTable<StringLiteral> stringLiterals;

    const Identifier *deprecatedId = nullptr;
    const Identifier *unavailableId = nullptr;
    const Identifier *getterId = nullptr;
    const Identifier *setterId = nullptr;
    const Identifier *readwriteId = nullptr;
    const Identifier *readonlyId = nullptr;
    const Identifier *assignId = nullptr;
    const Identifier *retainId = nullptr;
    const Identifier *copyId = nullptr;
    const Identifier *nonatomicId = nullptr;
    const Identifier *overrideId = nullptr;
    const Identifier *finalId = nullptr;

    // Destroyed before the literals their names point to.
    std::vector<std::unique_ptr<Symbol>> symbols;
};

Control::Control()
    : d(new Data)
{
    d->deprecatedId = identifier("deprecated");
    d->unavailableId = identifier("unavailable");
    d->getterId = identifier("getter");
    d->setterId = identifier("setter");
    d->readwriteId = identifier("readwrite");
    d->readonlyId = identifier("readonly");
    d->assignId = identifier("assign");
    d->retainId = identifier("retain");
    d->copyId = identifier("copy");
    d->nonatomicId = identifier("nonatomic");
    d->overrideId = identifier("override");
    d->finalId = identifier("final");
}

Control::~Control()
{
    delete d;
}

TranslationUnit *Control::translationUnit() const
{
    return d->translationUnit;
}

TranslationUnit *Control::switchTranslationUnit(TranslationUnit *unit)
{
    TranslationUnit *previous = d->translationUnit;
    d->translationUnit = unit;
    return previous;
}

DiagnosticClient *Control::diagnosticClient() const
{
    return d->diagnosticClient;
}

void Control::setDiagnosticClient(DiagnosticClient *client)
{
    d->diagnosticClient = client;
}

TopLevelDeclarationProcessor *Control::topLevelDeclarationProcessor() const
{
    return d->processor;
}

void Control::setTopLevelDeclarationProcessor(TopLevelDeclarationProcessor *processor)
{
    d->processor = processor;
}

const Identifier *Control::identifier(const char *chars, quint32 size)
{
    return d->identifiers.find(chars, size);
}

const Identifier *Control::identifier(const char *chars)
{
    return identifier(chars, quint32(std::strlen(chars)));
}

const NumericLiteral *Control::numericLiteral(const char *chars, quint32 size)
{
    return d->numericLiterals.find(chars, size);
}

const StringLiteral *Control::stringLiteral(const char *chars, quint32 size)
{
    return d->stringLiterals.find(chars, size);
}

Namespace *Control::newNamespace(unsigned sourceLocation, const Name *name)
{
    auto ns = new Namespace(d->translationUnit, sourceLocation, name);
    d->symbols.emplace_back(ns);
    return ns;
}

const Identifier *Control::deprecatedIdentifier() const { return d->deprecatedId; }
const Identifier *Control::unavailableIdentifier() const { return d->unavailableId; }
const Identifier *Control::getterIdentifier() const { return d->getterId; }
const Identifier *Control::setterIdentifier() const { return d->setterId; }
const Identifier *Control::readwriteIdentifier() const { return d->readwriteId; }
const Identifier *Control::readonlyIdentifier() const { return d->readonlyId; }
const Identifier *Control::assignIdentifier() const { return d->assignId; }
const Identifier *Control::retainIdentifier() const { return d->retainId; }
const Identifier *Control::copyIdentifier() const { return d->copyId; }
const Identifier *Control::nonatomicIdentifier() const { return d->nonatomicId; }
const Identifier *Control::overrideIdentifier() const { return d->overrideId; }
const Identifier *Control::finalIdentifier() const { return d->finalId; }

void Control::squeeze()
{
    d->numericLiterals.squeeze();
}

} // namespace CPlusPlus
