#pragma once
// The new year's question answered "Sí" and counted; any other message fails the test.
#include <gtest/gtest.h>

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

} // namespace testing_support
