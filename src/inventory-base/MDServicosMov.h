#pragma once
#include "MDDadosApp.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TDatabase;

// The TMOV columns the movement checks read. NULL integers read 0 and NULL texts empty.
struct TCamposMov {
  int IdMov = 0;
  int IdLot = 0;
  int IdLoteProcessoRefat = 0;
  int IdMovLctPecuno = 0;
  int IntegradoHavro = 0;
  int DocImpresso = 0;
  int MovImpresso = 0;
  int FlagProcessado = 0;
  int FlagAgrupadoPecuno = 0;
  int GerouFatura = 0;
  int NumeroLctGerado = 0;
  int NumeroLctAberto = 0;
  int StatusExportCont = 0;
  int IdReducaoZ = 0;
  int StsEmail = 0;
  QString CodTmv;
  QString CodLaf;
  QString CodLafE;
  QString IdObjRN;
  QString Status;
  QString StsCompras;
  QDateTime DataMovimento;
};

// The columns of one movement, from one SELECT.
class TFieldMov : public TMdDBTempServices, public TCamposMov {
public:
  using TMdDBTempServices::TMdDBTempServices;
  ~TFieldMov() override;

  // Reads the movement of the context's company; without a row only IdMov becomes 0.
  // While a list is read ahead, a movement of the list comes from it without a statement.
  void Carrega(int IdMov);
  // Reads the rows of every id in few statements, for the loads that follow.
  void LeLista(const QList<int>& Ids);
  // The same from movement rows the caller has just read (all the columns of the loads among
  // them): each id takes its row of Linhas; an id without one has no movement.
  void LeLista(const QList<int>& Ids, TDataSet* Linhas);
  void EsqueceLista();
  bool ListaLida() const { return FListaLida; }

private:
  bool FListaLida = false;
  QList<int> FIdsLista;
  QHash<int, TCamposMov> FLista;

  friend class TServicosMov;
};

// The state of one movement at a time, with one condition per question the movement
// checks ask. Conditions before the first load raise
// "Erro no Objeto de Permissão: movimento não carregado!!".
class TServicosMov : public TMdDBTempServices {
public:
  TServicosMov(const QString& Contexto, TDatabase* Connection);
  ~TServicosMov() override;

  // Raises "Erro ao carregar Objeto de Permissão: movimento inexistente!!" without a row.
  void CarregaMovimento(int IdMov);
  // While it lives, the movements of Ids load without a statement each and the questions
  // asked of many of them read all their rows at once (one check run over a list).
  class TLeituraLista {
  public:
    TLeituraLista(TServicosMov* Servicos, const QList<int>& Ids);
    // The movements' rows taken from Linhas, just read by the caller.
    TLeituraLista(TServicosMov* Servicos, const QList<int>& Ids, TDataSet* Linhas);
    ~TLeituraLista();
    TLeituraLista(const TLeituraLista&) = delete;
    TLeituraLista& operator=(const TLeituraLista&) = delete;

  private:
    TServicosMov* FServicos;
  };
  TFieldMov* GetCampos() const;

  QString GetCodTmv() const;
  QString GetStatus() const;
  QString GetStsCompras() const;
  QDateTime GetDataMovimento() const;
  int GetNumeroLctGerado() const;
  int GetNumeroLctAberto() const;
  int GetIdLoteRefaturamento() const;

  bool MovimentoImpresso() const;
  bool DocumentoImpresso() const;
  bool EmailEnviado() const;
  bool Processado() const;
  bool GerouFatura() const;
  bool IntegradoAtivoImobilizado() const;
  bool ContabilidadePeriodoAnterior() const;
  bool GerouFinanceiro() const;
  bool EmCotacao() const;
  bool Escriturado() const;
  bool GeradoPorLote() const;
  bool GeradoPorRefaturamento() const;
  bool DetemLancamentos() const;
  bool LancamentosAgrupados() const;

  bool TemItemComObjetoManutencao();
  bool UsaManutencao();
  bool LoteComDocumentosImpressos();
  bool AgrupadoReducaoZ();
  bool AprovadoPorOutroUsuario();
  bool ContabilidadeExportada();
  bool Contabilizado();
  bool EscrituracaoCancelada();
  bool TemBoletoEmitido();
  bool RemessaGerada();
  bool TemChequeOuBaixa();
  bool TemFaturaFinanceira();
  bool ItensCotados();
  bool PedidoDesdobrado();
  bool Refaturado();
  bool TemCopiaPorReferencia();
  bool TemNotasRateadasCTRC();
  bool EmWorkFlow();
  bool GeradoPelaProducao();
  bool ProducaoPermiteFaturar();
  bool ProducaoPermiteExcluir();
  bool ProducaoPermiteCancelar();

  QString StatusProgramacaoProducao();
  // False with the message when the work-account sheet forbids the change.
  bool ValidaContaTrabalho(QString& Mensagem);
  // "NUMEROMOV SERIE de dd/mm/yyyy" of the row the SQL gives for (company, id); empty
  // without a row.
  QString DescricaoMovimento(const QString& SQL, int IdMov);
  QString DescricaoMovimentoLancamentos();
  QString DescricaoRefaturamento();

private:
  int CodColigada() const;
  TFieldMov* Campos();
  std::unique_ptr<TFieldMov> FCampos;
  // Ids of the list read ahead with a copy by reference; read at the first question.
  bool FCopiasLidas = false;
  QSet<int> FComCopia;
};
