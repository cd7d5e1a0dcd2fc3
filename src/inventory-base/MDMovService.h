#pragma once
#include "core/Exception.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TDataSet;
class TItmMovService;
class TTMV;

// Refusal of a movement rule (header or item), message only.
class EExceptionMov : public Exception {
public:
  using Exception::Exception;
};

// The header rules of one movement type: which fields of the movement header must be
// filled, may be edited, are shown and under which captions; the defaults of a new header;
// whether the user may insert or change movements of the type.
class TMovService {
public:
  TMovService();
  virtual ~TMovService();
  TMovService(const TMovService&) = delete;
  TMovService& operator=(const TMovService&) = delete;

  // Takes the type from the movement-type cache and hands it to the item rules too.
  void SetTipoMovimento(const QString& CodTmv);
  void SetFilial(int CodFilial);
  const QString& CodTmv() const { return FCodTmv; }
  // The current type; raises when none was set.
  TTMV* Tmv() const;
  int Filial() const { return FFilial; }
  TItmMovService* ItmMovService() const { return FItmMovService.get(); }

  void DefineObrigatorios(TDataSet* Header);
  void DefineSomenteLeitura(TDataSet* Header);
  void DefineVisiveis(TDataSet* Header);
  void DefineRotulos(TDataSet* Header);
  void DefineLocalObrigatorio(TDataSet* Header);
  void DefineVisiveisLocalAdiantamento(TDataSet* Header);
  void DefineAdiantamentoSomenteLeitura(TDataSet* Header);

  // Raises the insert check's error when the user may not insert movements of the type.
  void PodeIncluir(int ModoOperacao);
  bool PodeAlterar(int ModoOperacao, int MovImpresso, int StsEmail, bool Novo);
  bool PodeAlterarPecuno(int IdMov);
  bool PodeAlterarContabilidade(int IdMov);

  // Defaults of a new header.
  int NovoIdMov();
  void PreencheDefaults(TDataSet* Header, int ModoOperacao);
  void PreencheMensagensNatureza(TDataSet* Header, int IdNat);
  void AtualizaDataMovimento(TDataSet* Header);
  // DATACONTABILIZACAO from DATAMOVIMENTO by the installation's country: in Portugal when
  // it is empty or still equal to the old movement date, elsewhere only when it is empty.
  // Without an old date, the current movement date stands for it.
  void DefineDataContabilizacao(TDataSet* Header, const QVariant& DataMovimentoAnterior);
  void DefineDataContabilizacao(TDataSet* Header);

private:
  QString FCodTmv;
  TTMV* FTmv = nullptr;
  int FFilial = 0;
  std::unique_ptr<TItmMovService> FItmMovService;
};
