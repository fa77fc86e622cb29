#pragma once
// Sheet 09's checks over a declaration whose sheets 04 and 06 to 09 are zero,
// changed by texts:
//   "09.16=9.99"      line 16 of sheet 09, value column 1, quarter 2
//   "09.8@4=1"        the same in quarter 4
//   "09.34/2=5"       value column 2 (also "09.8@4/2=1")
//   "T.2=5"           the value transported into line 2 of sheet 09, quarter 2 (also "T.2@1/2=5")
//   "34=100"          the profits made available of the declaration's one company of sheet 34
//   "Campo=valor"     a column of the declaration's row
#include "LimLegal_Teste.h"

using Mudancas = QStringList;

class Ficha_09_Teste : public LimLegal_Teste
{
protected:

    static constexpr int Trimestre_Padrao = 2;

    // The declaration with sheets 04 and 06 to 09 zero in every quarter, so
    // that only what a test stores is an issue.
    void Abre(const QStringList &respostas = {})
    {
        Abre_Declaracao(respostas);
        for (int ficha : {4, 6, 7, 8, 9})
            Zera_Ficha(ficha);
    }

    void Aplica(const QString &mudanca)
    {
        const QString alvo = mudanca.section(u'=', 0, 0);
        const QString texto = mudanca.section(u'=', 1);
        const QVariant valor = texto == u"<null>" ? QVariant() : QVariant(texto.toDouble());
        if (!alvo.contains(u'.') && alvo != u"34") {
            QVERIFY(Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET %1 = ? WHERE In_Declaracao = ?").arg(alvo),
                                   {texto, chave}));
            Banco::Carrega_Declaracao_Por_Id(chave);
            return;
        }
        if (alvo == u"34") {
            QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?"), {chave}));
            QVERIFY(Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, "
                                                  "Va_Lucros_Disponibilizados) VALUES (?, 'Horizonte SA', ?)"),
                                   {chave, valor}));
            return;
        }
        const QString ficha = alvo.section(u'.', 0, 0);
        const QString resto = alvo.section(u'.', 1).section(u'/', 0, 0);
        const int coluna = alvo.contains(u'/') ? alvo.section(u'/', 1).toInt() : 1;
        const int linha = resto.section(u'@', 0, 0).toInt();
        const int trimestre = resto.contains(u'@') ? resto.section(u'@', 1).toInt() : Trimestre_Padrao;
        if (ficha == u"T")
            Define_Transporte(F_VerificarPendencia::Obtem_Codigo_Ficha(QStringLiteral("09")), linha, trimestre, coluna,
                              valor.toDouble());
        else
            Define_Linha(ficha.toInt(), linha, trimestre, coluna, valor);
    }

    void Aplica(const Mudancas &mudancas)
    {
        for (const QString &m : mudancas)
            Aplica(m);
    }

    // A run with the flags cleared first.
    void Verifica_De_Novo()
    {
        QVERIFY(Banco::Executa(QStringLiteral("DELETE FROM ERRO_PENDENCIA WHERE In_Declaracao = ?"), {chave}));
        VarPublica::Parametro_Fiscal = QString(VarPublica::Tamanho_Parametros, u'0');
        VarPublica::Parametro_Valor = QString(VarPublica::Tamanho_Parametros, u'0');
        Verifica();
    }

    // The issues of sheet 09, "code sheet|position|line|column".
    QStringList Pendencias_09()
    {
        QStringList lista;
        for (const QString &p : Pendencias())
            if (p.section(u' ', 1).startsWith(u"09"))
                lista << p;
        return lista;
    }

    // The positions set among the flags that sheet 09 sets: fiscal 8 to 30,
    // value 1 to 14 ("F8", "V3").
    static QStringList Marcas()
    {
        QStringList marcas;
        for (int p = 8; p <= 30; ++p)
            if (VarPublica::Parametro_Fiscal[p - 1] == u'1')
                marcas << QStringLiteral("F%1").arg(p);
        for (int p = 1; p <= 14; ++p)
            if (VarPublica::Parametro_Valor[p - 1] == u'1')
                marcas << QStringLiteral("V%1").arg(p);
        return marcas;
    }

    static QString Texto(const QString &codigo)
    {
        QSqlQuery q(Banco::db());
        Banco::Executa(QStringLiteral("SELECT No_Mensagem FROM ERRO_PENDENCIA WHERE Nu_Mensagem = ?"), {codigo}, &q);
        return q.next() ? q.value(0).toString() : QString();
    }

    // A declaration with the answers given where the changes raise exactly
    // these issues and flags, and the silencing changes leave none.
    void Confere_Caso(const QStringList &respostas, const Mudancas &mudancas, const QStringList &esperadas,
                      const QStringList &marcas, const Mudancas &silencio)
    {
        Abre(respostas);
        Aplica(mudancas);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), esperadas);
        QCOMPARE(Marcas(), marcas);

        Aplica(silencio);
        Verifica_De_Novo();
        QCOMPARE(Pendencias_09(), QStringList());
        QCOMPARE(Marcas(), QStringList());
    }
};
