// Listing the office's mailbox: a folder of 2,000 messages on a local Dovecot over TLS, as the window
// "Posta da protocollare" and register-mailbox list it (one connection, one fetch of the headers).
#include "../tests/support/dovecot_server.h"
#include "register/mailbox.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 2000;

DovecotServer& server()
{
    static DovecotServer* s = [] {
        auto* made = new DovecotServer;
        if (!made->start())
            qFatal("dovecot: %s", qPrintable(made->error()));
        for (int i = 1; i <= kMessages; ++i) {
            const QByteArray n = QByteArray::number(i);
            made->deliver("From: =?UTF-8?Q?Citt=C3=A0_di_Valfiorita?= <protocollo" + n +
                              "@valfiorita.example.it>\r\nTo: ufficio@example.it\r\nSubject: Pratica n. " + n +
                              " =?UTF-8?Q?=E2=80=93_richiesta?=\r\nDate: Tue, 4 Feb 2025 09:15:00 +0100\r\n"
                              "Message-ID: <" + n + "@valfiorita.example.it>\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
                              "Testo.\r\n--b--\r\n",
                          i);
        }
        return made;
    }();
    return *s;
}

void BM_ListMailbox(benchmark::State& state)
{
    MailboxAccount account;
    account.server = QStringLiteral("127.0.0.1");
    account.port = server().port();
    account.user = DovecotServer::kUser;
    account.caFile = server().certificate();
    for (auto _ : state) {
        Mailbox box(account, DovecotServer::kPassword);
        const QList<MailboxMessage> list = box.list();
        if (list.size() != kMessages)
            state.SkipWithError("not every message was listed");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ListMailbox)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server().stop();
    return 0;
}
