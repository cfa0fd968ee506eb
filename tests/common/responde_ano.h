#pragma once
// A question answered "Sí" and counted (the new year's, or another); any other message fails the test.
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

// One question answered "Sí" each time it is asked, and counted; any other message fails the test.
class RespondeSi : public platform::MessageBackend {
public:
    explicit RespondeSi(QString pregunta)
        : m_pregunta(std::move(pregunta))
        , m_previa(platform::messageBackend())
    {
        platform::setMessageBackend(this);
    }
    ~RespondeSi() override { platform::setMessageBackend(m_previa); }
    RespondeSi(const RespondeSi&) = delete;
    RespondeSi& operator=(const RespondeSi&) = delete;
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        EXPECT_EQ(m.text, m_pregunta);
        ++preguntas;
        platform::MsgAnswer a;
        a.result = platform::MsgResult::Yes;
        return a;
    }
    int preguntas = 0;

private:
    QString m_pregunta;
    platform::MessageBackend* m_previa;
};

class RespondeAno : public RespondeSi {
public:
    RespondeAno()
        : RespondeSi(kPreguntaAnoNuevo)
    {
    }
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
