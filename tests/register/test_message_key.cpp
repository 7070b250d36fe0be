#include "register/message_key.h"
#include "support/test_support.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

class TestMessageKey : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The provider's id for a certified envelope, else the Message-ID as the headers give it (folded, any case),
    // else the file's fingerprint.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("certifiedId");
        QTest::addColumn<QString>("key");
        QTest::newRow("message id") << QByteArray("From: a@b.it\r\nMessage-ID: <x1@b.it>\r\n\r\nbody\r\n") << ""
                                    << "id:x1@b.it";
        QTest::newRow("folded, lower case, LF") << QByteArray("From: a@b.it\nmessage-id:\n <x2@b.it>\n\nbody\n")
                                                << "" << "id:x2@b.it";
        QTest::newRow("only in the body") << QByteArray("From: a@b.it\r\n\r\nMessage-ID: <x3@b.it>\r\n") << ""
                                          << "sha256:" + QString::fromLatin1(QCryptographicHash::hash(
                                                 "From: a@b.it\r\n\r\nMessage-ID: <x3@b.it>\r\n",
                                                 QCryptographicHash::Sha256).toHex());
        QTest::newRow("certified") << QByteArray("From: a@b.it\r\nMessage-ID: <x4@b.it>\r\n\r\n") << "opec21.1@pec.it"
                                   << "pec:opec21.1@pec.it";
    }
    void keys()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, certifiedId);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath("m.eml");
        QVERIFY(writeFileBytes(path, file));
        MailMessage m;
        if (!certifiedId.isEmpty())
            m.certified = MailMessage::Certified{certifiedId, "posta-certificata", {}, false};
        QCOMPARE(MessageKeys::of(m, path), key);
    }
};

QTEST_GUILESS_MAIN(TestMessageKey)
#include "test_message_key.moc"
