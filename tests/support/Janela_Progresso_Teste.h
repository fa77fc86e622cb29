#pragma once
#include "foundation/Janela_Progresso.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A progress window that only records what a pass told it: every value of its
// bar, and every caption as "frame: text".
class Janela_Progresso_Teste : public Janela_Progresso
{
public:
    explicit Janela_Progresso_Teste(QString nome = Progresso::Janela_Escala) : nome(std::move(nome)) {}

    QString Nome() const override { return nome; }
    void Define_Progresso(int valor) override { valores << valor; }
    void Define_Legenda(const QString &quadro, const QString &texto) override
    {
        legendas << quadro + QStringLiteral(": ") + texto;
    }
    void Cede_Vez() override { ++cessoes; }

    QString nome;
    QList<int> valores;
    QStringList legendas;
    int cessoes = 0;
};
