#pragma once
// The new year's question answered "Sí" and counted; any other message fails the test.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QThread>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/messages.h"

namespace testing_support {

inline const QString kPreguntaAnoNuevo =
    QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?");

class RespondeAno : public platform::MessageBackend {
public:
    RespondeAno()
        : m_previa(platform::messageBackend())
    {
        platform::setMessageBackend(this);
    }
    ~RespondeAno() override { platform::setMessageBackend(m_previa); }
    RespondeAno(const RespondeAno&) = delete;
    RespondeAno& operator=(const RespondeAno&) = delete;
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        EXPECT_EQ(m.text, kPreguntaAnoNuevo);
        ++preguntas;
        platform::MsgAnswer a;
        a.result = platform::MsgResult::Yes;
        return a;
    }
    int preguntas = 0;

private:
    platform::MessageBackend* m_previa;
};

// In a process of a two-at-once test: `n` saves through `guarda` (ok, else its error), one
// refused while the other puesto asks tried again; then prints how many times this one was asked.
template <class Guarda>
void Guarda_Al_Cambiar_De_Ano(RespondeAno& respuestas, int n, Guarda&& guarda)
{
    for (int hechos = 0; hechos < n;) {
        const std::pair<bool, QString> r = guarda();
        if (r.first) {
            ++hechos;
            continue;
        }
        ASSERT_TRUE(r.second.startsWith(QStringLiteral("Otro puesto está preguntando"))) << r.second.toStdString();
        QThread::msleep(20);
    }
    std::printf("preguntas %d\n", respuestas.preguntas);
    std::fflush(stdout);
}

// The questions the processes' outputs say they answered, added up.
inline int Preguntas_Contestadas(const std::vector<QByteArray>& salidas)
{
    int preguntas = 0;
    for (const QByteArray& s : salidas) {
        const int i = s.indexOf("preguntas ");
        EXPECT_GE(i, 0) << s.toStdString();
        if (i >= 0)
            preguntas += s.mid(i + 10, s.indexOf('\n', i) - i - 10).toInt();
    }
    return preguntas;
}

} // namespace testing_support
