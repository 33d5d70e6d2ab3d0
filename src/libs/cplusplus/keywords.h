#pragma once

// The parser's classifiers of context words: they are keywords only where the
// grammar expects them. The lexer's classifiers are static members of Lexer.

namespace CPlusPlus {

enum ObjCTypeQualifier {
    ObjCQualifierIn,
    ObjCQualifierOut,
    ObjCQualifierCopy,
    ObjCQualifierByRef,
    ObjCQualifierInOut,
    ObjCQualifierAssign,
    ObjCQualifierByCopy,
    ObjCQualifierGetter,
    ObjCQualifierRetain,
    ObjCQualifierSetter,
    ObjCQualifierOneWay,
    ObjCQualifierReadOnly,
    ObjCQualifierNonAtomic,
    ObjCQualifierReadWrite,
    ObjCQualifierNone
};

enum QtPropertyAttribute {
    QtPropertyNoAttribute,
    QtPropertyRead,
    QtPropertyUser,
    QtPropertyFinal,
    QtPropertyReset,
    QtPropertyWrite,
    QtPropertyNotify,
    QtPropertyStored,
    QtPropertyConstant,
    QtPropertyDesignable,
    QtPropertyScriptable,
    QtPropertyRevision,
    QtPropertyMember
};

// ObjCQualifierNone for any other word.
int classifyObjCTypeQualifier(const char *string, int length);
// QtPropertyNoAttribute for any other word.
int classifyQtPropertyAttribute(const char *string, int length);

} // namespace CPlusPlus
