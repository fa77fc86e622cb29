#pragma once
#include "../shell/Declaracao_Teste.h"
#include "foundation/Banco.h"
#include "foundation/VarPublica.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <zlib.h>

// The declarations and copies of the backup tests.
namespace Copia_Teste {

constexpr const char *Cnpj = "11222333000181";

// The database version and the years of this build, outside a sheet's editing.
inline void Prepara_Variaveis()
{
    VarPublica::Versao_Banco = QStringLiteral("KOVA2011100");
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    VarPublica::Modo_Edicao = QStringLiteral("Menu");
}

inline int Insere_Linha(const QString &sql, const QVariantList &valores)
{
    return Declaracao_Teste::Ultima_Chave(sql, valores);
}

// A declaration of a bakery whose name has an apostrophe and an accented
// letter, with a representative, a line sheet with positive and negative
// amounts, an export operation with two parties, a company abroad with its
// result, two IPI establishments with rows in each of their four sheets, a
// consortium with three participants and a transported value; the fields not
// given stay Null. Returns its key.
inline int Declaracao_Fixture()
{
    const int d = Declaracao_Teste::Insere({"No_Nome_Empresarial=PADARIA D'ÁVILA LTDA", "In_IPI",
                                            "In_Participacoes_Consorcios", "In_Oper_Exterior"});
    Banco::Executa(QStringLiteral("UPDATE DECLARACAO SET Va_RBT = -1.5 WHERE In_Declaracao = ?"), {d});
    Banco::Executa(QStringLiteral("INSERT INTO REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                                  "Nu_CPF_Representante) VALUES (?, 'Ana Souza', '11144477735')"),
                   {d});
    Banco::Executa(QStringLiteral("INSERT INTO PJ_LUCRO_REAL (In_Declaracao, In_Trimestre, In_Coluna, Linha_01, "
                                  "Linha_02, Linha_03) VALUES (?, 1, 1, 1.5, -1.5, 1234567.8912)"),
                   {d});
    const int operacao = Insere_Linha(
        QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao, "
                       "No_Descricao, Va_Total, Nu_Ordem) VALUES (?, '30', '1', 'Exportação de pães', 2500.75, 1)"),
        {d});
    for (const char *parte : {"Boulangerie Paris", "Panadería Madrid"})
        Banco::Executa(QStringLiteral("INSERT INTO TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                      "No_Empresa, Co_Pais, Va_Operacao, N) VALUES (?, '31', ?, '275', 1250.375, 1)"),
                       {operacao, QString::fromUtf8(parte)});
    const int empresa = Insere_Linha(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, "
                                                    "Va_Participacao) VALUES (?, 'Pains du Monde SA', 40)"),
                                     {d});
    Banco::Executa(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, Linha_01) "
                                  "VALUES (?, -320.5)"),
                   {empresa});
    for (const char *digitos : {"000181", "000262"}) {
        const int e = Declaracao_Teste::Insere_Estabelecimento(d, QString::fromLatin1(digitos));
        Banco::Executa(QStringLiteral("INSERT INTO IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                      "In_Movimento, Linha_01) VALUES (?, '01', '1', '1', 10)"),
                       {e});
        Banco::Executa(QStringLiteral("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                                      "In_Trimestre, In_Coluna, Linha_01) VALUES (?, '21', 4, 1, 7.25)"),
                       {e});
        Banco::Executa(QStringLiteral("INSERT INTO IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                      "In_Ficha, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, N) "
                                      "VALUES (?, '23', '33444555000166', 99.9, 1)"),
                       {e});
        Banco::Executa(QStringLiteral("INSERT INTO IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                      "CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, Va_Mercadoria_Insumo, N) "
                                      "VALUES (?, '24', '19059090', 'Farinha de trigo', 12.5, 1)"),
                       {e});
    }
    const int consorcio = Declaracao_Teste::Insere_Consorcio(d, QStringLiteral("2"));
    for (const char *participante : {"44555666000177", "55666777000188", "66777888000199"})
        Banco::Executa(QStringLiteral("INSERT INTO PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai, Nu_CNPJ_Participante, "
                                      "Va_Receita_Participante) VALUES (?, ?, 1000)"),
                       {consorcio, QString::fromLatin1(participante)});
    Banco::Executa(QStringLiteral("INSERT INTO TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, In_Coluna, "
                                  "Va_Transporte) VALUES (?, '09', 3, 1, 1, -42.0001)"),
                   {d});
    return d;
}

// The check value that line 1 of a copy must hold, computed here with zlib
// over the copy as the format defines it: every byte up to the first 0x1A,
// line 1's check field as eleven "0".
inline QByteArray Verificacao_Esperada(QByteArray copia)
{
    copia.truncate(copia.indexOf('\x1A') + 1);
    copia.replace(29, 11, "00000000000");
    const quint32 valor = quint32(crc32(0L, reinterpret_cast<const Bytef *>(copia.constData()), uInt(copia.size())));
    const qint32 comSinal = qint32(valor);
    const QByteArray numero = QByteArray::number(comSinal);
    return (comSinal < 0 ? numero : " " + numero).leftJustified(11, ' ');
}

// The copy with the check value of its bytes, as a writer would sign it.
inline QByteArray Assina(QByteArray copia)
{
    return copia.replace(29, 11, Verificacao_Esperada(copia));
}

// The lines of a copy, without their line ends.
inline QList<QByteArray> Linhas(const QByteArray &copia)
{
    QList<QByteArray> linhas = copia.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &l : linhas)
        if (l.endsWith('\r'))
            l.chop(1);
    return linhas;
}

inline QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of a folder, hidden ones included.
inline QStringList Arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}
