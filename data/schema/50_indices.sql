-- An index on every column that points to a declaration or to a parent row: the program reads,
-- checks and deletes a declaration's rows by these keys, and a cascading delete looks every child
-- table up by them. One column each, so that the rows of one key still come in the order they
-- were stored.

CREATE INDEX PJ_DESPESAS_CUSTOS_In_Declaracao ON PJ_DESPESAS_CUSTOS (In_Declaracao);
CREATE INDEX PJ_DESPESAS_OPERACIONAIS_In_Declaracao ON PJ_DESPESAS_OPERACIONAIS (In_Declaracao);
CREATE INDEX PJ_DEMONSTRACAO_RESULTADO_In_Declaracao ON PJ_DEMONSTRACAO_RESULTADO (In_Declaracao);
CREATE INDEX PJ_DEMONSTRACAO_RESULTADO_CRITERIOS_In_Declaracao ON PJ_DEMONSTRACAO_RESULTADO_CRITERIOS (In_Declaracao);
CREATE INDEX PJ_LUCRO_EXPLORACAO_In_Declaracao ON PJ_LUCRO_EXPLORACAO (In_Declaracao);
CREATE INDEX PJ_LUCRO_REAL_In_Declaracao ON PJ_LUCRO_REAL (In_Declaracao);
CREATE INDEX PJ_CALCULO_ISENCAO_REDUCAO_In_Declaracao ON PJ_CALCULO_ISENCAO_REDUCAO (In_Declaracao);
CREATE INDEX PJ_IR_MENSAL_ESTIMATIVA_In_Declaracao ON PJ_IR_MENSAL_ESTIMATIVA (In_Declaracao);
CREATE INDEX PJ_IR_LUCRO_REAL_In_Declaracao ON PJ_IR_LUCRO_REAL (In_Declaracao);
CREATE INDEX PJ_RECEITAS_INCENTIVADAS_In_Declaracao ON PJ_RECEITAS_INCENTIVADAS (In_Declaracao);
CREATE INDEX PJ_IR_LUCRO_PRESUMIDO_In_Declaracao ON PJ_IR_LUCRO_PRESUMIDO (In_Declaracao);
CREATE INDEX PJ_IR_LUCRO_ARBITRADO_In_Declaracao ON PJ_IR_LUCRO_ARBITRADO (In_Declaracao);
CREATE INDEX PJ_CSLL_MENSAL_ESTIMATIVA_In_Declaracao ON PJ_CSLL_MENSAL_ESTIMATIVA (In_Declaracao);
CREATE INDEX PJ_CSLL_LUCRO_REAL_In_Declaracao ON PJ_CSLL_LUCRO_REAL (In_Declaracao);
CREATE INDEX PJ_CSLL_PRESUMIDO_ARBITRADO_In_Declaracao ON PJ_CSLL_PRESUMIDO_ARBITRADO (In_Declaracao);
CREATE INDEX PJ_APLICACOES_INCENTIVOS_FISCAIS_In_Declaracao ON PJ_APLICACOES_INCENTIVOS_FISCAIS (In_Declaracao);
CREATE INDEX TC_RESUMO_ENTRADA_SAIDA_EXTERIOR_In_Declaracao ON TC_RESUMO_ENTRADA_SAIDA_EXTERIOR (In_Declaracao);
CREATE INDEX PJ_BALANCO_PATRIMONIAL_ATIVO_In_Declaracao ON PJ_BALANCO_PATRIMONIAL_ATIVO (In_Declaracao);
CREATE INDEX PJ_BALANCO_PATRIMONIAL_PASSIVO_In_Declaracao ON PJ_BALANCO_PATRIMONIAL_PASSIVO (In_Declaracao);
CREATE INDEX PJ_LUCROS_PREJUIZOS_ACUMULADOS_In_Declaracao ON PJ_LUCROS_PREJUIZOS_ACUMULADOS (In_Declaracao);
CREATE INDEX PJ_ORIGEM_APLICACAO_RECURSOS_In_Declaracao ON PJ_ORIGEM_APLICACAO_RECURSOS (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_GERAIS_LUCRO_REAL_In_Declaracao ON PJ_INFORMACOES_GERAIS_LUCRO_REAL (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_GERAIS_PRESUMIDO_In_Declaracao ON PJ_INFORMACOES_GERAIS_PRESUMIDO (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_REFIS_In_Declaracao ON PJ_INFORMACOES_REFIS (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_REFIS_IMUNES_ISENTAS_In_Declaracao ON PJ_INFORMACOES_REFIS_IMUNES_ISENTAS (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_PAES_In_Declaracao ON PJ_INFORMACOES_PAES (In_Declaracao);
CREATE INDEX PJ_CE_TECNOLOGIA_INFORMACAO_In_Declaracao ON PJ_CE_TECNOLOGIA_INFORMACAO (In_Declaracao);
CREATE INDEX PJ_INOVACAO_TECNOLOGICA_In_Declaracao ON PJ_INOVACAO_TECNOLOGICA (In_Declaracao);
CREATE INDEX PJ_CAPACITACAO_INFO_In_Declaracao ON PJ_CAPACITACAO_INFO (In_Declaracao);
CREATE INDEX PJ_REPES_RECAP_In_Declaracao ON PJ_REPES_RECAP (In_Declaracao);
CREATE INDEX PJ_POLO_INDUSTRIAL_MANAUS_In_Declaracao ON PJ_POLO_INDUSTRIAL_MANAUS (In_Declaracao);
CREATE INDEX PJ_ZPE_In_Declaracao ON PJ_ZPE (In_Declaracao);
CREATE INDEX PJ_ALC_In_Declaracao ON PJ_ALC (In_Declaracao);
CREATE INDEX PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS_In_Declaracao ON PJ_BALANCO_PATRIMONIAL_ATIVO_CRITERIOS (In_Declaracao);
CREATE INDEX PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS_In_Declaracao ON PJ_BALANCO_PATRIMONIAL_PASSIVO_CRITERIOS (In_Declaracao);
CREATE INDEX PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS_In_Declaracao ON PJ_LUCROS_PREJUIZOS_ACUMULADOS_CRITERIOS (In_Declaracao);
CREATE INDEX PJ_INFORMACOES_PREVIDENCIARIAS_In_Declaracao ON PJ_INFORMACOES_PREVIDENCIARIAS (In_Declaracao);
CREATE INDEX PJ_ATIVIDADES_INCENTIVADAS_In_Declaracao ON PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao);
CREATE INDEX PJ_DADOS_SUCESSORAS_In_Declaracao ON PJ_DADOS_SUCESSORAS (In_Declaracao);
CREATE INDEX PJ_BENS_EXTERIOR_In_Declaracao ON PJ_BENS_EXTERIOR (In_Declaracao);
CREATE INDEX PJ_COMERCIO_ELETRONICO_In_Declaracao ON PJ_COMERCIO_ELETRONICO (In_Declaracao);
CREATE INDEX PJ_ROYALTIES_RECEBIDOS_PAGOS_In_Declaracao ON PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao);
CREATE INDEX PJ_RENDIMENTOS_RECEBIDOS_SERVICOS_In_Declaracao ON PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (In_Declaracao);
CREATE INDEX PJ_PAGAMENTOS_SERVICOS_In_Declaracao ON PJ_PAGAMENTOS_SERVICOS (In_Declaracao);
CREATE INDEX LE_LUCROS_EXTERIOR_In_Declaracao ON LE_LUCROS_EXTERIOR (In_Declaracao);
CREATE INDEX LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO_In_Seq_Empresa ON LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa);
CREATE INDEX PJ_PARTICIPACOES_CONSORCIOS_In_Declaracao ON PJ_PARTICIPACOES_CONSORCIOS (In_Declaracao);
CREATE INDEX PJ_PARTICIPANTES_CONSORCIO_In_Seq_Pai ON PJ_PARTICIPANTES_CONSORCIO (In_Seq_Pai);
CREATE INDEX IPI_ESTABELECIMENTOS_In_Declaracao ON IPI_ESTABELECIMENTOS (In_Declaracao);
CREATE INDEX IPI_APURACAO_SALDO_In_Seq_Estabelecimento ON IPI_APURACAO_SALDO (In_Seq_Estabelecimento);
CREATE INDEX IPI_CREDITOS_DEBITOS_In_Seq_Estabelecimento ON IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento);
CREATE INDEX IPI_REMETENTE_DESTINATARIO_MERC_INS_In_Seq_Estabelecimento ON IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento);
CREATE INDEX IPI_ENTRADAS_SAIDAS_MERC_INS_In_Seq_Estabelecimento ON IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento);
CREATE INDEX TC_ENTRADAS_SAIDAS_EXTERIOR_In_Declaracao ON TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao);
CREATE INDEX TC_REMETENTES_DESTINATARIO_DIVISAS_In_Seq_Ent_Sai ON TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai);
CREATE INDEX TRANSPORTE_In_Declaracao ON TRANSPORTE (In_Declaracao);

-- Saving a sheet updates its carried values one by one, by sheet, declaration, slot and period.
-- The sheet comes first, so that a read by declaration alone keeps the index above and the order
-- of its rows; a sheet's rows come by slot and period, and the rows of one slot and period in the
-- order they were stored.
CREATE INDEX TRANSPORTE_In_Ficha ON TRANSPORTE (In_Ficha, In_Declaracao, Seq_Campo, In_Periodo);

-- An import and a verification remove a declaration's issues, and deleting a declaration removes them.
-- Every look-up of the import's and the verification's names its module too: with it in the index,
-- the rows of one declaration and module come in the order they were stored, found without reading
-- the table (a verification takes the last run's rows in that order). An issue's module never
-- changes once stored, so keeping it costs the recording next to nothing.
CREATE INDEX ERRO_PENDENCIA_In_Declaracao ON ERRO_PENDENCIA (In_Declaracao, In_Modulo);

-- The lookups of the import's checks that a declaration's own index answers only by reading
-- every row of the declaration: a country repeated in a list of operations abroad, and whether
-- the foreign-trade list holds any row of a sheet. The key column comes first, so that a read of
-- a declaration's rows alone never takes these indexes, and its rows keep their stored order.
CREATE INDEX PJ_COMERCIO_ELETRONICO_Co_Pais ON PJ_COMERCIO_ELETRONICO (Co_Pais, In_Declaracao);
CREATE INDEX PJ_ROYALTIES_RECEBIDOS_PAGOS_Co_Pais ON PJ_ROYALTIES_RECEBIDOS_PAGOS (Co_Pais, In_Declaracao);
CREATE INDEX PJ_RENDIMENTOS_RECEBIDOS_SERVICOS_Co_Pais ON PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (Co_Pais, In_Declaracao);
CREATE INDEX PJ_PAGAMENTOS_SERVICOS_Co_Pais ON PJ_PAGAMENTOS_SERVICOS (Co_Pais, In_Declaracao);
CREATE INDEX TC_ENTRADAS_SAIDAS_EXTERIOR_Ficha ON TC_ENTRADAS_SAIDAS_EXTERIOR (CAST(In_Ficha AS INTEGER), In_Declaracao);
