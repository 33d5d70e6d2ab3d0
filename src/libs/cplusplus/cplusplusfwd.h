/*
 * Forward declarations only: a header that includes this can name the classes in pointers,
 * references and function signatures without pulling in their definitions. Code that creates,
 * deletes, derives from or looks inside one, or holds one by value, must include its definition.
 */
#pragma once

// The classes of the semantic model: names, types, symbols and the
// objects that make, compare and walk them.

namespace CPlusPlus {

class Control;
class DiagnosticClient;
class FullySpecifiedType;
class Literal;
class Identifier;
class NumericLiteral;
class StringLiteral;
class TranslationUnit;

class Name;
class AnonymousNameId;
class ConversionNameId;
class DestructorNameId;
class OperatorNameId;
class QualifiedNameId;
class SelectorNameId;
class DecltypeNameId;
class TemplateNameId;

// Inheritance is not visible from here: converting a PointerType pointer to a Type pointer, for
// example, needs the full definition.
class Type;
class ArrayType;
class FloatType;
class IntegerType;
class NamedType;
class PointerToMemberType;
class PointerType;
class ReferenceType;
class UndefinedType;
class VoidType;

class Symbol;
class Scope;
class SymbolTable;
class Argument;
class BaseClass;
class Block;
class Class;
class Declaration;
class Enum;
class EnumeratorDeclaration;
class ForwardClassDeclaration;
class Function;
class Namespace;
class NamespaceAlias;
class ObjCBaseClass;
class ObjCBaseProtocol;
class ObjCClass;
class ObjCForwardClassDeclaration;
class ObjCForwardProtocolDeclaration;
class ObjCMethod;
class ObjCPropertyDeclaration;
class ObjCProtocol;
class QtEnum;
class QtPropertyDeclaration;
class Template;
class TypenameArgument;
class UsingDeclaration;
class UsingNamespaceDirective;

class Matcher;
class SafeMatcher;
class NameVisitor;
class SymbolVisitor;
class TypeVisitor;

} // namespace CPlusPlus
