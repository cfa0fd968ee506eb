#pragma once
#include <QList>
#include <QString>
#include <QStringView>

// SQL text handling of the database layer: a small tokenizer and the rewrites built on it.
namespace platform::sqltext {

struct Token {
    enum Kind { Word, Quoted, String, Number, Punct, Space, Comment, Date };
    Kind kind;
    int start;
    int length;
};

// Splits a statement into tokens (whitespace and comments kept, so the text can be rebuilt).
QList<Token> tokenize(QStringView sql);

// A Jet statement made the engine's: DDL types mapped (CREATE TABLE, ALTER TABLE ... ADD
// [COLUMN]), "DELETE * FROM" as "DELETE FROM", date literals (#2024/03/01#, #3/1/2024 10:30#) as
// date texts, '/' dividing as Jet does (never a whole-number division), and the Jet functions that
// collide with SQL keywords (Left(, Right() renamed to the registered ones.
QString mapStatement(const QString& sql);

// The date text ('yyyy-mm-dd hh:mm:ss', quoted) of a Jet date literal, or "" when it is none.
QString dateLiteral(QStringView literal);

// The SELECT with the row id of its single table appended as the last column, or an empty text
// when the statement cannot be a recordset of one table (DISTINCT, GROUP BY, compound...).
QString selectWithRowid(const QString& sql);

// "name" with inner quotes doubled.
QString quoteIdentifier(const QString& name);

// Names under which the Jet functions Left and Right are registered.
inline constexpr const char* kLeftFunction = "jet_left";
inline constexpr const char* kRightFunction = "jet_right";

} // namespace platform::sqltext
