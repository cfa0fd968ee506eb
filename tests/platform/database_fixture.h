/*
 * Gives each test a temporary folder, with helpers that build paths inside it, create a database
 * there and run setup statements.
 */
#pragma once
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/database.h"

// A test with its own folder for database files.
class DatabaseTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<platform::Database> createDb(const QString& name = QStringLiteral("Ventas.mdb"))
    {
        QString error;
        auto db = platform::Database::create(file(name), &error);
        // A failed creation is recorded, yet the null pointer is still returned, so a test that
        // needs the connection must check it.
        EXPECT_TRUE(db) << error.toStdString();
        return db;
    }

    // Runs statements that must succeed.
    static void run(platform::Database& db, const QStringList& statements)
    {
        // A failed ASSERT leaves only this function: later statements are skipped, but the calling
        // test goes on.
        for (const QString& sql : statements)
            ASSERT_TRUE(db.execute(sql)) << sql.toStdString() << ": " << db.lastError().toStdString();
    }

    QTemporaryDir m_dir;
};
