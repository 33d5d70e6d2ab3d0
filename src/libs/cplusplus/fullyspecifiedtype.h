#pragma once

#include "cplusplusfwd.h"

#include <QtGlobal>

namespace CPlusPlus {

// A type with its qualifier and specifier words. The type is never null:
// the shared undefined type stands for none.
class FullySpecifiedType
{
public:
    // The bits of the flag word; bits 4 to 10 are the storage classes in the
    // order of Symbol::Storage.
    enum Flag : quint32 {
        ConstFlag = 1u << 0,
        VolatileFlag = 1u << 1,
        SignedFlag = 1u << 2,
        UnsignedFlag = 1u << 3,
        FriendFlag = 1u << 4,
        AutoFlag = 1u << 5,
        RegisterFlag = 1u << 6,
        StaticFlag = 1u << 7,
        ExternFlag = 1u << 8,
        MutableFlag = 1u << 9,
        TypedefFlag = 1u << 10,
        InlineFlag = 1u << 11,
        VirtualFlag = 1u << 12,
        OverrideFlag = 1u << 13,
        FinalFlag = 1u << 14,
        ExplicitFlag = 1u << 15,
        DeprecatedFlag = 1u << 16,
        UnavailableFlag = 1u << 17,
        // A template argument followed by "...".
        PackExpansionFlag = 1u << 18
    };

    FullySpecifiedType(Type *type = nullptr);

    Type *type() const { return m_type; }
    void setType(Type *type);

    Type *operator->() const { return m_type; }
    Type &operator*() const { return *m_type; }

    // False for the undefined type.
    bool isValid() const;

    quint32 flags() const { return m_flags; }
    void setFlags(quint32 flags) { m_flags = flags; }

    bool isConst() const { return has(ConstFlag); }
    void setConst(bool on) { set(ConstFlag, on); }
    bool isVolatile() const { return has(VolatileFlag); }
    void setVolatile(bool on) { set(VolatileFlag, on); }
    bool isSigned() const { return has(SignedFlag); }
    void setSigned(bool on) { set(SignedFlag, on); }
    bool isUnsigned() const { return has(UnsignedFlag); }
    void setUnsigned(bool on) { set(UnsignedFlag, on); }
    bool isFriend() const { return has(FriendFlag); }
    void setFriend(bool on) { set(FriendFlag, on); }
    bool isAuto() const { return has(AutoFlag); }
    void setAuto(bool on) { set(AutoFlag, on); }
    bool isRegister() const { return has(RegisterFlag); }
    void setRegister(bool on) { set(RegisterFlag, on); }
    bool isStatic() const { return has(StaticFlag); }
    void setStatic(bool on) { set(StaticFlag, on); }
    bool isExtern() const { return has(ExternFlag); }
    void setExtern(bool on) { set(ExternFlag, on); }
    bool isMutable() const { return has(MutableFlag); }
    void setMutable(bool on) { set(MutableFlag, on); }
    bool isTypedef() const { return has(TypedefFlag); }
    void setTypedef(bool on) { set(TypedefFlag, on); }
    bool isInline() const { return has(InlineFlag); }
    void setInline(bool on) { set(InlineFlag, on); }
    bool isVirtual() const { return has(VirtualFlag); }
    void setVirtual(bool on) { set(VirtualFlag, on); }
    bool isOverride() const { return has(OverrideFlag); }
    void setOverride(bool on) { set(OverrideFlag, on); }
    bool isFinal() const { return has(FinalFlag); }
    void setFinal(bool on) { set(FinalFlag, on); }
    bool isExplicit() const { return has(ExplicitFlag); }
    void setExplicit(bool on) { set(ExplicitFlag, on); }
    bool isDeprecated() const { return has(DeprecatedFlag); }
    void setDeprecated(bool on) { set(DeprecatedFlag, on); }
    bool isUnavailable() const { return has(UnavailableFlag); }
    void setUnavailable(bool on) { set(UnavailableFlag, on); }
    bool isPackExpansion() const { return has(PackExpansionFlag); }
    void setPackExpansion(bool on) { set(PackExpansionFlag, on); }

    bool operator==(const FullySpecifiedType &other) const
    {
        return m_type == other.m_type && m_flags == other.m_flags;
    }
    bool operator!=(const FullySpecifiedType &other) const { return !operator==(other); }
    // By type address, then by flag word: the key order of the intern tables.
    bool operator<(const FullySpecifiedType &other) const;

    // Keeps const, volatile, signed, unsigned and auto only.
    FullySpecifiedType qualifiedType() const;
    // Strips every level of reference, with the flags of those levels.
    FullySpecifiedType simplified() const;

    // Compares the types' structure; the flags are ignored.
    bool match(const FullySpecifiedType &other, Matcher *matcher = nullptr) const;

private:
    bool has(quint32 flag) const { return (m_flags & flag) != 0; }
    void set(quint32 flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    Type *m_type;
    quint32 m_flags = 0;
};

} // namespace CPlusPlus
