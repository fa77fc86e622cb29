#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The database of the sheet build's tests: the delivered schema and sheet
// dictionary with the small line dictionary of fixtures/montagem, declaration
// 1 stored; and what the tests read of it.
namespace Montagem_Teste {

QString Pasta_Fixture();
bool Abre(const QString &pasta, QString *erro);

// Declaration 1 as Ficha_Teste::Declaracao_Padrao leaves it, with the table
// of enabled sheets given.
void Declaracao(const QStringList &fichas);

// The rows a query gives, each a list of its values.
QList<QVariantList> Linhas(const QString &sql, const QVariantList &valores = {});
QVariant Valor(const QString &sql, const QVariantList &valores = {});

// Every row added to these tables is noted; Gravacoes() lists the saves in
// order, one entry per run of rows of the same table and keys: the table's
// name, followed for the IPI and foreign-company tables by the sheet and
// establishment ("IPI_CREDITOS_DEBITOS 21/3") or the company ("... 7").
bool Registra_Gravacoes(const QStringList &tabelas);
QStringList Gravacoes();
void Limpa_Gravacoes();

// Makes every insert into the table fail when the condition on NEW holds.
bool Falha_Insercao(const QString &tabela, const QString &condicao);
void Remove_Falhas();

}
