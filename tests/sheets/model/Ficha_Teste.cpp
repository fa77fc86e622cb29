#include "Ficha_Teste.h"

#include "Dicionario_Teste.h"
#include "foundation/Banco.h"
#include "foundation/Geral.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/Schema.h"
#include "sheets/model/Config_Fichas.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace Ficha_Teste {

bool Abre_Fixture(const QString &pasta, QString *erro)
{
    return Abre_Banco(pasta, Dicionario_Teste::Pasta_Fixture(), erro);
}

bool Abre_Banco(const QString &pasta, const QString &pastaFixture, QString *erro)
{
    const QString banco = QDir(pasta).filePath(QStringLiteral("fixture.db"));
    if (!Dicionario_Teste::Monta_Banco(pastaFixture, banco, erro))
        return false;
    if (!Banco::Conecta(banco, erro))
        return false;
    Geral::Carrega_Simbolos();
    Geral::Carrega_Mascaras();
    Geral::Carrega_Dicionario_Fichas();
    Banco::Carrega_Tabelas_Fichas();
    VarPublica::Ano_Calendario = QStringLiteral("2010");
    VarPublica::Ano_Exercicio = QStringLiteral("2011");
    if (!Executa(QStringLiteral("INSERT INTO DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES (1, '11222333000181')"))) {
        *erro = QStringLiteral("declaração 1 não incluída");
        return false;
    }
    return true;
}

void Declaracao_Padrao()
{
    User_Types_Public::Limpa_Declaracao_Corrente();
    tpDeclaracao &d = User_Types_Public::Declaracao_Corrente;
    d.In_Declaracao = 1;
    d.In_Situacao_Declaracao = QStringLiteral("0");
    d.Da_Periodo_Inicial = QStringLiteral("0101");
    d.Da_Periodo_Final = QStringLiteral("3112");
    d.In_Forma_Tributacao = QStringLiteral("1");
    d.In_Forma_Apuracao = QStringLiteral("2");
    d.In_Qualificacao_PJ = QStringLiteral("1");
    d.In_Tipo_Entidade_Imunes_Isentas = QStringLiteral("00");
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = QStringLiteral("0");
    d.In_AtivRural = QStringLiteral("0");
    d.In_Refis = QStringLiteral("0");
    d.In_Lucro_Exterior = QStringLiteral("0");
    d.In_Trimestres_Real = QStringLiteral("1111");
    d.In_Trimestres_Presumido = QStringLiteral("0000");
    d.In_Trimestres_Arbitramento = QStringLiteral("0000");
    d.In_Trimestres_Periodo = QStringLiteral("1111");
    d.In_Trimestres_Apuracao_IR_CSLL = QStringLiteral("1111");
    d.In_Periodos_Estimativa = QStringLiteral("0000");
    d.In_Meses_Periodo = QStringLiteral("111111111111");
    d.In_Meses_Real = QStringLiteral("111111111111");
    d.In_Meses_Presumido = QStringLiteral("000000000000");
    VarPublica::Recalculo_Pendente = 0;
    VarPublica::Forma_Calculo_Mes.fill(QStringLiteral("0"));
}

bool Monta(const QString &ficha)
{
    Config_Fichas::Carrega_Dicionario_Ficha(ficha);
    if (!Config_Fichas::Define_Periodo_Ficha(ficha))
        return false;
    Config_Fichas::Monta_Colunas_Periodo(VarPublica::Tipo_Periodo, ficha);
    Config_Fichas::Carrega_Linhas_Ficha(1, ficha);
    User_Types_Public::Carrega_Valores_Transportados(ficha);
    return true;
}

int Linha(int item)
{
    const QList<int> &porItem = VarPublica::Linha_Por_Item;
    if (item < 1 || item >= porItem.size())
        return -1;
    const int r = porItem[item];
    return VarPublica::Linhas_Ficha[r][Config_Fichas::Col_Linha::Item].toInt() == item ? r : -1;
}

QString &Celula(int item, int coluna)
{
    static QString nenhuma;
    const int r = Linha(item);
    if (r < 0 || coluna < 0 || coluna >= VarPublica::Matriz_Valores[r].size()) {
        qWarning() << "cell of item" << item << "column" << coluna << "is not in the sheet";
        nenhuma.clear();
        return nenhuma;
    }
    return VarPublica::Matriz_Valores[r][coluna];
}

void Digita(int item, int coluna, const QString &texto)
{
    Celula(item, coluna) = texto;
}

bool Grava_Linha(const QString &tabela, const QVariantList &camposValores)
{
    if (!Schema::tabelaExiste(Banco::db(), tabela))
        return false;
    QStringList campos{QStringLiteral("In_Declaracao")};
    QVariantList valores{1};
    for (qsizetype i = 0; i + 1 < camposValores.size(); i += 2) {
        const QString campo = camposValores[i].toString();
        if (!Schema::colunaExiste(Banco::db(), tabela, campo))
            return false;
        campos << campo;
        valores << camposValores[i + 1];
    }
    const QString marcas = QStringList(QList<QString>(campos.size(), QStringLiteral("?"))).join(u',');
    return Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, campos.join(u','), marcas), valores);
}

bool Executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Banco::db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

}
