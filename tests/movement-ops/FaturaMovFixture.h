#pragma once
#include "FaturaMov.h"
#include "InsMov.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "ModuloMovimentoFixture.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include <QtCore/QMap>
#include <functional>

// Runs the engine's pass over orders up to the display of the new invoice: the types, the
// selection and the grouping as the engine sets them, then for every order its weights and
// its invoice copy, and after the last one the apportionments turned into percentages and
// the weights written. The new invoice stays in the global movement data module.
struct TFaturaMovCabecalho {
  static void Monta(TFaturaMov& F, const QString& Origem, const QString& Destino, const QList<int>& Pedidos,
                    const QString& Grupo = QString())
  {
    F.FCodColigada = 1;
    F.FCodFilial = 1;
    F.FCodTmvOrigem = Origem;
    F.FCodTmvDestino = Destino;
    F.FTmvOrigem = CacheTMV()->GetTMV(Origem);
    F.FTmvDestino = CacheTMV()->GetTMV(Destino);
    F.FGrupoFaturamento = Grupo;
    QStringList ids;
    for (int id : Pedidos) {
      F.FSelecao->AddSelecao(QString::number(id));
      ids << QString::number(id);
    }
    F.FQtdPedidos = Pedidos.size();
    F.FModoAgrupamento = Pedidos.size() > 1 ? 1 : 0;
    F.FAgrupado = F.FModoAgrupamento != 0;
    F.FMarcaItens = F.FTmvOrigem->Campo(QStringLiteral("MARCARITENSFATPED"))->GetAsVariant().toInt() != 0;
    F.FIds = Pedidos;
    F.FRatCCuItens =
        Tabela({{"IDMOV", ftInteger}, {"NSEQITMMOV", ftInteger}, {"CODCCUSTO", ftString}, {"VALOR", ftFloat}});
    F.FRatDepItens = Tabela({{"IDMOV", ftInteger},
                             {"NSEQITMMOV", ftInteger},
                             {"CODFILIAL", ftInteger},
                             {"CODDEPARTAMENTO", ftString},
                             {"VALOR", ftFloat}});
    // the items are opened by the copy itself
    F.FQPedidos->AfterScroll = nullptr;
    PrepareSQLDataSet(F.FQPedidos.get(),
                      QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV IN (%1) ORDER BY IDMOV")
                          .arg(ids.join(u',')),
                      {1});
    F.FQPedidos->Open();
    for (F.FIndicePedido = 0; !F.FQPedidos->Eof(); ++F.FIndicePedido, F.FQPedidos->Next()) {
      F.AcumulaPesosVolumes();
      F.MontaFatura();
    }
    F.AplicaRateiosItens();
    F.AplicaRateiosMovimento();
    F.GravaPesosVolumes();
  }

  // The steps that follow the confirmation, before the post.
  static void Confirma(TFaturaMov& F)
  {
    F.RemoveItensNaoFaturados();
    if (F.FTmvDestino->RelacionaItensFaturamento())
      F.RecalculaValorFinPedido();
  }
  static QStringList DatasInvalidas(TFaturaMov& F) { return F.ValidaDataEntrega(); }

  static std::unique_ptr<TQXSClientDataSet> Tabela(const QList<QPair<const char*, TFieldType>>& Campos)
  {
    auto t = std::make_unique<TQXSClientDataSet>();
    for (const auto& [nome, tipo] : Campos)
      t->FieldDefs()->Add(QLatin1String(nome), tipo, tipo == ftString ? 25 : 0, false);
    t->CreateDataSet();
    return t;
  }
};

// Orders of a type ("2.1.") billed into invoices of another ("2.2."), both made fresh for
// each case with the columns it names; units "UN" and "CX" (12 UN), a dollar quoted at 5
// on the 15th of June 2024 and at 4 before it, cost centres and a department.
class FaturaMovSession : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    Exec(
        "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1), "
        "('CX', 'Caixa', 'UN', 12)");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")) == 0)
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)");
    Exec(
        "INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 400), ('US$', 'R$', :2, 500)",
        {QDate(2024, 6, 1), QDate(2024, 6, 15)});
    Exec(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', 'Lavra', "
        "'1', 'T'), (1, '1.002', 'Serraria', '2', 'T'), (1, '1.003', 'Polimento', '3', 'T')");
    if (Conta(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) == 0)
      Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', 'Matriz')");
    Exec(
        "INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Vendas'), (1, 1, "
        "'02', 'Compras')");
  }

  // A fresh pair of types: the order type with Origem's columns, the invoice type with
  // Destino's, every right and a main series "A"; the module opened on the invoice type.
  void Tipos(QMap<QString, QVariant> Origem, QMap<QString, QVariant> Destino)
  {
    ++FPar;
    CodOrigem = QStringLiteral("2.1.%1").arg(FPar + 50);
    CodDestino = QStringLiteral("2.2.%1").arg(FPar + 50);
    Origem.insert(QStringLiteral("CODLOC"), QStringLiteral("01"));
    Destino.insert(QStringLiteral("CODLOC"), QStringLiteral("01"));
    Tipo(CodOrigem, Origem);
    Tipo(CodDestino, Destino);
    TodosDireitos(CodOrigem);
    TodosDireitos(CodDestino);
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)", {CodDestino});
    RecriaModulo(CodDestino);
  }

  // An order of the origin type; its items are numbered from 1 in order.
  int Pedido(QMap<QString, QVariant> Cab, const QList<QMap<QString, QVariant>>& Itens)
  {
    const int id = ++FIdMov;
    Cab.insert(QStringLiteral("CODCOLIGADA"), 1);
    Cab.insert(QStringLiteral("IDMOV"), id);
    Cab.insert(QStringLiteral("CODTMV"), CodOrigem);
    Cab.insert(QStringLiteral("STATUS"), QStringLiteral("A"));
    Cab.insert(QStringLiteral("NUMEROMOV"), QStringLiteral("P%1").arg(id));
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"CODFILIAL", 1}, {"CODLOC", "01"}, {"CODCOLCFO", 1}, {"CODCFO", "C001"}, {"CODVEN1", "V01"}})
      if (!Cab.contains(QLatin1String(c)))
        Cab.insert(QLatin1String(c), v);
    Insere(QStringLiteral("TMOV"), Cab);
    int seq = 0;
    for (QMap<QString, QVariant> i : Itens) {
      ++seq;
      i.insert(QStringLiteral("CODCOLIGADA"), 1);
      i.insert(QStringLiteral("IDMOV"), id);
      i.insert(QStringLiteral("NSEQITMMOV"), seq);
      if (!i.contains(QStringLiteral("NUMEROSEQUENCIAL")))
        i.insert(QStringLiteral("NUMEROSEQUENCIAL"), seq);
      if (!i.contains(QStringLiteral("CODUND")))
        i.insert(QStringLiteral("CODUND"), QStringLiteral("UN"));
      if (!i.contains(QStringLiteral("QUANTIDADEARECEBER")))
        i.insert(QStringLiteral("QUANTIDADEARECEBER"), i.value(QStringLiteral("QUANTIDADE")));
      Insere(QStringLiteral("TITMMOV"), i);
    }
    return id;
  }

  void Insere(const QString& Tabela, const QMap<QString, QVariant>& Valores)
  {
    QStringList marcas;
    for (int i = 1; i <= Valores.size(); ++i)
      marcas << QStringLiteral(":%1").arg(i);
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, Valores.keys().join(u','), marcas.join(u',')),
         Valores.values());
  }

  // The new invoice built from the orders, as the engine builds it.
  void Fatura(TFaturaMov& F, const QList<int>& Pedidos, const QString& Grupo = QString())
  {
    TFaturaMovCabecalho::Monta(F, CodOrigem, CodDestino, Pedidos, Grupo);
  }

  // The orders billed through the engine: the destination type chosen, Exibe run while the
  // new invoice is shown, which is then left unconfirmed.
  void FaturaPeloMotor(const QList<int>& Pedidos, const std::function<void()>& Exibe)
  {
    struct TBaseRestaurada {
      QString Anterior = DefaultDatabaseName;
      ~TBaseRestaurada() { DefaultDatabaseName = Anterior; }
    } base;
    DefaultDatabaseName = Db->DatabaseName;
    Exec("INSERT INTO TTMVFATURAMENTO (CODCOLIGADA, CODTMV, CODTMVFAT) VALUES (1, :1, :2)", {CodOrigem, CodDestino});
    TFaturaMov F;
    int exibicoes = 0;
    F.OnEscolheTipoMovimento = [this](TDataSet* Tipos) {
      return Tipos->Locate(QStringLiteral("CODTMV"), CodDestino) ? 1 : 2;
    };
    F.OnExibeMovimento = [&](TFaturamentoContexto* C) {
      if (C->Modo == QLatin1String("F") && exibicoes++ == 0)
        Exibe();
      return 2;
    };
    TSelectionList selecao;
    for (int id : Pedidos)
      selecao.AddSelecao(QString::number(id));
    Modulo->SetModoOperacao(3);
    F.Fatura(&selecao, QString());
    EXPECT_EQ(exibicoes, 1);
  }

  // The rows of a dataset of the module: the named columns of every row, in order.
  QList<QVariantList> Linhas(TDataSet* D, const QStringList& Colunas)
  {
    QList<QVariantList> r;
    if (!D || !D->Active())
      return r;
    const bool filtrado = D->Filtered();
    D->SetFiltered(false);
    for (D->First(); !D->Eof(); D->Next()) {
      QVariantList l;
      for (const QString& c : Colunas) {
        const TField* f = D->FieldByName(c);
        const bool decimal = f->DataType == ftFloat || f->DataType == ftCurrency || f->DataType == ftBCD;
        l << (f->IsNull() ? QVariant() : decimal ? QVariant(f->AsFloat()) : f->Value());
      }
      r << l;
    }
    D->SetFiltered(filtrado);
    return r;
  }
  QList<QVariantList> Itens(const QStringList& Colunas) { return Linhas(Modulo->TItmMov(), Colunas); }

  QString CodOrigem, CodDestino;

private:
  int FPar = 0;
  int FIdMov = 9000;
};
