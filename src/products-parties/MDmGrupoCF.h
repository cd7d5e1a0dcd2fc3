#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The customer/supplier groups of the current company (TGRUPOCF) with their members
// (TCFOGRUPOCF) and their sale price per product (TPRDGRUPOCF). Members and prices are
// kept as cached changes of the group: a change of them puts the group into edit, and the
// group's post writes the group, its members and its prices in one transaction. A deleted
// group takes its members and prices with it, also in one transaction.
class TdmGrupoCF : public TDataModule {
  Q_OBJECT
public:
  explicit TdmGrupoCF(QObject* Owner = nullptr);
  ~TdmGrupoCF() override;

  TQXSQuery* qGRUPOCF = nullptr;
  TQXSQuery* qCFOGRUPOCF = nullptr;
  TQXSQuery* qPRDGRUPOCF = nullptr;
  TQXSQuery* LookCfo = nullptr;
  TQXSQuery* LookProduto = nullptr;
  TUpdateSQL* usGRUPOCF = nullptr;
  TUpdateSQL* usCFOGRUPOCF = nullptr;
  TUpdateSQL* usPRDGRUPOCF = nullptr;

  // The groups of the current company.
  void AbreGrupos();
  // The members and prices of the current group, with the customers/suppliers and
  // products they may name.
  void AbreDetalhes();
  void FechaDetalhes();

  // The text of the members' query and of the customers/suppliers offered: shared ones
  // (company 0) too when the financial parameter accepts them.
  static QString SQLMembros(bool CfoGlobal);
  static QString SQLLookCfo(bool CfoGlobal);
  // The products offered: only those of the last level when the general parameter says so.
  static QString SQLLookProduto(bool UltimoNivel);

private:
  void GrupoNovo(TDataSet* D);
  void GrupoAntesDeGravar(TDataSet* D);
  void GrupoGravado();
  void GrupoCancelado();
  void GrupoAntesDeExcluir(TDataSet* D);
  void GrupoExcluido();
  void GrupoRolou();
  void DetalheMuda(TDataSet* D);
  void MembroNovo(TDataSet* D);
  void MembroAntesDeGravar(TDataSet* D);
  void PrecoNovo(TDataSet* D);
  void PrecoAntesDeGravar(TDataSet* D);
  void ParametrosDetalhe(TQXSQuery* Q);
  void ReabreDetalhes();
  QVariantList FExcluido;
  bool FGravando = false;
};

extern TdmGrupoCF* dmGrupoCF;
